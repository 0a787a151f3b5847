#!/usr/bin/env bash
# Side by side: an icon of ten formats (16 to 256 pixels, 32-bit with
# alpha, the 256-pixel one stored as PNG) made from ten PNG pictures by
# `glyphsmith-cli create` and by `icotool -c -r` (icoutils), which copies the
# PNG picture of its -r argument as it is. Both get the same pictures, cut
# from the 256-pixel format of a test icon by glyphsmith-cli itself before
# any clock runs. Prints the median times, their ratio and both file sizes;
# ours should be no slower and its file no larger.
#
#   bench/create_icon.sh [path/to/glyphsmith-cli]
#
# Needs hyperfine and icoutils. Environment: ROUNDS (default 5), RUNS
# (default 50), WARMUP (default 5).
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/release/bin/glyphsmith-cli}
icon=$(cd "$(dirname "$0")/../tests/data/corpus/ico" && pwd)/pillow.ico
rounds=${ROUNDS:-5}
runs=${RUNS:-50}
warmup=${WARMUP:-5}

for tool in hyperfine icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "create_icon: $tool not found (Debian packages hyperfine and icoutils); nothing measured"
        exit 0
    fi
done
if [ ! -x "$cli" ]; then
    echo "create_icon: $cli is not built" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/side-by-side.sh"

"$cli" extract "$icon" -o "$work/formats" >/dev/null
large=$work/formats/0-0-256x256-32.png
pictures=()
for size in 16 20 24 32 40 48 64 96 128; do
    "$cli" image "$large" -o "$work/$size.png" --resize "${size}x$size" >/dev/null
    pictures+=("$work/$size.png")
done
cp "$large" "$work/256.png"

ours="$cli create -o $work/ours.ico ${pictures[*]} $work/256.png"
reference="icotool -c -o $work/reference.ico ${pictures[*]} -r $work/256.png"
read -r ours_ms reference_ms <<<"$(measure_pair "$ours" "$reference")"
printf '%-36s %10s %10s\n' "" "median ms" "bytes"
printf '%-36s %10.2f %10d\n' "glyphsmith-cli create" "$ours_ms" "$(stat -c %s "$work/ours.ico")"
printf '%-36s %10.2f %10d\n' "icotool -c -r" "$reference_ms" "$(stat -c %s "$work/reference.ico")"
echo "ratio: $(awk -v o="$ours_ms" -v r="$reference_ms" 'BEGIN { printf "%.2f", o / r }') (at most 1 is the goal)"
