#!/usr/bin/env bash
# Side by side: every icon of the 64-bit Wine programs and libraries written
# as PNG files, by `glyphsmith-cli extract` and by `wrestool -x` followed by
# `icotool -x` (icoutils) on the same files. The sides take turns, ROUNDS
# rounds each; the best wall-clock time of each and the CPU time (user +
# system) of that round count.
#
#   bench/extract_icons.sh [path/to/glyphsmith-cli]
#
# Environment: WINE_DIR (folder of the PE files), ROUNDS (default 3).
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/release/bin/glyphsmith-cli}
wine_dir=${WINE_DIR:-/usr/lib/x86_64-linux-gnu/wine/x86_64-windows}
rounds=${ROUNDS:-3}

for tool in wrestool icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "extract_icons: $tool not found (Debian package icoutils); nothing measured"
        exit 0
    fi
done
if [ ! -x "$cli" ]; then
    echo "extract_icons: $cli is not built" >&2
    exit 1
fi
if [ ! -d "$wine_dir" ]; then
    echo "extract_icons: $wine_dir not found (Debian package wine64); nothing measured"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files that hold group icons, chosen before any clock runs.
files=()
for file in "$wine_dir"/*; do
    if [ -f "$file" ] && [ -n "$(wrestool -l --type=14 "$file" 2>/dev/null)" ]; then
        files+=("$file")
    fi
done
echo "files with icons: ${#files[@]} in $wine_dir"

# Each side gets its output folders made before the clock starts (ours makes
# its own, the reference tools need them to exist).
prepare_ours() { :; }

ours() {
    local out=$1 n=0
    for file in "${files[@]}"; do
        "$cli" extract "$file" -o "$out/$n"
        n=$((n + 1))
    done
}

prepare_reference() {
    local out=$1
    for ((n = 0; n < ${#files[@]}; n++)); do
        mkdir -p "$out/ico/$n" "$out/png/$n"
    done
}

reference() {
    local out=$1 n=0
    for file in "${files[@]}"; do
        wrestool -x --type=14 -o "$out/ico/$n" "$file"
        # icotool warns about harmless header fields on stderr.
        icotool -x -o "$out/png/$n" "$out/ico/$n"/*.ico 2>/dev/null
        n=$((n + 1))
    done
}

# Times one round of one side into a fresh folder; prints "wall cpu pngs".
measure_round() {
    local side=$1 out="$work/$1"
    rm -rf "$out"
    mkdir -p "$out"
    "prepare_$side" "$out"
    local TIMEFORMAT='%R %U %S' times wall user system
    times=$({ time "$side" "$out" >/dev/null; } 2>&1 | tail -n 1)
    read -r wall user system <<<"$times"
    echo "$wall $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }') $(find "$out" -name '*.png' | wc -l)"
    rm -rf "$out"
}

# The sides take turns, so that a change in the machine's load during the
# run falls on both; each keeps its fastest round (by wall-clock time).
declare -A best_wall best_cpu pngs
for ((round = 0; round < rounds; round++)); do
    for side in ours reference; do
        read -r wall cpu count <<<"$(measure_round "$side")"
        if [ -z "${best_wall[$side]:-}" ] || awk -v a="$wall" -v b="${best_wall[$side]}" 'BEGIN { exit !(a < b) }'; then
            best_wall[$side]=$wall
            best_cpu[$side]=$cpu
        fi
        pngs[$side]=$count
    done
done
ours_wall=${best_wall[ours]} ours_cpu=${best_cpu[ours]} ours_pngs=${pngs[ours]}
ref_wall=${best_wall[reference]} ref_cpu=${best_cpu[reference]} ref_pngs=${pngs[reference]}

printf '%-28s %8s %8s %8s\n' "" "wall s" "cpu s" "PNGs"
printf '%-28s %8s %8s %8s\n' "glyphsmith-cli extract" "$ours_wall" "$ours_cpu" "$ours_pngs"
printf '%-28s %8s %8s %8s\n' "wrestool -x + icotool -x" "$ref_wall" "$ref_cpu" "$ref_pngs"
awk -v ow="$ours_wall" -v rw="$ref_wall" -v oc="$ours_cpu" -v rc="$ref_cpu" 'BEGIN {
    printf "speed-up of glyphsmith-cli: %.2fx wall clock, %.2fx CPU time\n", rw / ow, rc / oc
}'
if [ "$ours_pngs" != "$ref_pngs" ]; then
    echo "note: the two sides wrote different numbers of PNG files (see tests/interop/compare-icoutils.sh)"
fi
