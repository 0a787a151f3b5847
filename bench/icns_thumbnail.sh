#!/usr/bin/env bash
# Side by side, each job run RUNS times per round by each side:
#   - writing an .icns file of five PNG pictures (16 to 512 pixels):
#     `glyphsmith-cli create` against `png2icns` (icnsutils);
#   - reading an .icns file back into PNG files: `glyphsmith-cli extract`
#     against `icns2png -x`, both on the file png2icns writes of the 16, 32
#     and 128-pixel pictures (run-length coded with masks; png2icns stores
#     larger ones as JPEG 2000, which only icns2png decodes);
#   - a 128-pixel thumbnail of an .ico file: `glyphsmith-cli thumbnail`
#     against `gdk-pixbuf-thumbnailer` (libgdk-pixbuf2.0-bin).
# The sides take turns, ROUNDS rounds each; the best wall-clock time of each
# counts, with the CPU time (user + system) of that round.
#
#   bench/icns_thumbnail.sh [path/to/glyphsmith-cli]
#
# Environment: ROUNDS (default 3), RUNS (default 20).
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/release/bin/glyphsmith-cli}
rounds=${ROUNDS:-3}
runs=${RUNS:-20}
source_picture=$(dirname "$0")/../data/IconOverlays/star.png

if [ ! -x "$cli" ]; then
    echo "icns_thumbnail: $cli is not built" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pictures, made before any clock runs.
sizes=(16 32 128 256 512)
pictures=()
for size in "${sizes[@]}"; do
    "$cli" image "$source_picture" -o "$work/star-$size.png" --resize "${size}x$size" >/dev/null
    pictures+=("$work/star-$size.png")
done
"$cli" create -o "$work/star.ico" "$work/star-16.png" "$work/star-32.png" "$work/star-256.png" >/dev/null

# One job: NAME, the tool it needs, then the two sides as functions that
# take the round's output folder.
write_ours() { for ((i = 0; i < runs; i++)); do "$cli" create -o "$1/$i.icns" "${pictures[@]}"; done; }
write_peer() { for ((i = 0; i < runs; i++)); do png2icns "$1/$i.icns" "${pictures[@]}" >/dev/null; done; }
read_ours() { for ((i = 0; i < runs; i++)); do "$cli" extract "$work/peer.icns" -o "$1/$i" >/dev/null; done; }
read_peer() {
    for ((i = 0; i < runs; i++)); do
        mkdir -p "$1/$i"
        icns2png -x -o "$1/$i" "$work/peer.icns" >/dev/null
    done
}
thumbnail_ours() { for ((i = 0; i < runs; i++)); do "$cli" thumbnail -s 128 "$work/star.ico" "$1/$i.png"; done; }
thumbnail_peer() {
    for ((i = 0; i < runs; i++)); do gdk-pixbuf-thumbnailer -s 128 "$work/star.ico" "$1/$i.png"; done
}

# Times one round of one side into a fresh folder; prints "wall cpu".
measure_round() {
    local side=$1 out="$work/out"
    rm -rf "$out"
    mkdir -p "$out"
    local TIMEFORMAT='%R %U %S' times wall user system
    times=$({ time "$side" "$out" >/dev/null; } 2>&1 | tail -n 1)
    read -r wall user system <<<"$times"
    echo "$wall $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')"
}

compare() {
    local job=$1 tool=$2 ours_label=$3 peer_label=$4
    if ! command -v "$tool" >/dev/null; then
        echo "$job: $tool not found; not measured"
        return
    fi
    local -A best_wall best_cpu
    local round side wall cpu
    for ((round = 0; round < rounds; round++)); do
        for side in ours peer; do
            read -r wall cpu <<<"$(measure_round "${job}_$side")"
            if [ -z "${best_wall[$side]:-}" ] ||
                awk -v a="$wall" -v b="${best_wall[$side]}" 'BEGIN { exit !(a < b) }'; then
                best_wall[$side]=$wall
                best_cpu[$side]=$cpu
            fi
        done
    done
    printf '%-36s %8s %8s\n' "$job ($runs runs)" "wall s" "cpu s"
    printf '%-36s %8s %8s\n' "$ours_label" "${best_wall[ours]}" "${best_cpu[ours]}"
    printf '%-36s %8s %8s\n' "$peer_label" "${best_wall[peer]}" "${best_cpu[peer]}"
    awk -v ow="${best_wall[ours]}" -v pw="${best_wall[peer]}" -v oc="${best_cpu[ours]}" -v pc="${best_cpu[peer]}" \
        'BEGIN { printf "speed-up of glyphsmith-cli: %.2fx wall clock, %.2fx CPU time\n\n", pw / ow, pc / oc }'
}

compare write png2icns "glyphsmith-cli create -o X.icns" "png2icns"
if command -v png2icns >/dev/null; then
    png2icns "$work/peer.icns" "${pictures[@]:0:3}" >/dev/null
    compare read icns2png "glyphsmith-cli extract" "icns2png -x"
fi
compare thumbnail gdk-pixbuf-thumbnailer "glyphsmith-cli thumbnail -s 128" "gdk-pixbuf-thumbnailer -s 128"
