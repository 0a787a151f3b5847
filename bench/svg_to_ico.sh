#!/usr/bin/env bash
# Side by side: an SVG drawing to an icon of 8 formats (16, 20, 24, 32, 40,
# 48, 64 and 256 pixels at 32 bits), each drawn at its own size, by
# `glyphsmith-cli convert DRAWING.svg -o OUT.ico --format ...` and by
# librsvg's `rsvg-convert -w N -h N` once per size followed by icoutils'
# `icotool -c`. Each side makes the icon RUNS times; reports the wall-clock
# times and their ratio.
#
#   bench/svg_to_ico.sh [path/to/glyphsmith-cli]
#
# Environment: RUNS (default 20).
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/release/bin/glyphsmith-cli}
runs=${RUNS:-20}
sizes=(16 20 24 32 40 48 64 256)

for tool in rsvg-convert icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "svg_to_ico: $tool not found (Debian packages librsvg2-bin, icoutils); nothing measured"
        exit 0
    fi
done
if [ ! -x "$cli" ]; then
    echo "svg_to_ico: $cli is not built" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A drawing of the usual icon kind: a gradient ground, a ring of shapes with
# strokes and opacity, and a curved path on top.
{
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
    echo '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
    echo '<stop offset="0" stop-color="#3a7bd5"/><stop offset="1" stop-color="#00d2ff"/></linearGradient>'
    echo '<radialGradient id="r"><stop offset="0" stop-color="#fff" stop-opacity="0.9"/>'
    echo '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
    echo '<rect x="8" y="8" width="240" height="240" rx="48" fill="url(#g)"/>'
    for ((i = 0; i < 24; i++)); do
        angle=$((i * 15))
        echo "<g transform=\"rotate($angle 128 128)\"><rect x=\"122\" y=\"30\" width=\"12\" height=\"40\" rx=\"6\"" \
             "fill=\"hsl($((i * 15)),80%,60%)\" stroke=\"#123\" stroke-width=\"2\" opacity=\"0.85\"/></g>"
    done
    echo '<circle cx="128" cy="128" r="60" fill="url(#r)" stroke="#fff" stroke-width="6"/>'
    echo '<path d="M70 170 C 100 120, 156 120, 186 170 S 230 200, 200 220" fill="none" stroke="#222"'
    echo ' stroke-width="10" stroke-linecap="round"/>'
    echo '</svg>'
} >"$work/drawing.svg"

formats=()
for size in "${sizes[@]}"; do
    formats+=(--format "${size}x${size}x32")
done

ours() {
    for ((run = 0; run < runs; run++)); do
        "$cli" convert "$work/drawing.svg" -o "$work/ours.ico" "${formats[@]}"
    done
}

peer() {
    for ((run = 0; run < runs; run++)); do
        local pngs=()
        for size in "${sizes[@]}"; do
            rsvg-convert -w "$size" -h "$size" "$work/drawing.svg" -o "$work/peer-$size.png"
            pngs+=("$work/peer-$size.png")
        done
        icotool -c -o "$work/peer.ico" "${pngs[@]}"
    done
}

seconds() { # command: prints the wall-clock seconds it took
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }"
}

# One untimed round each, so that neither side pays for a cold disk cache.
timed_runs=$runs
runs=1
ours
peer
runs=$timed_runs
ours_seconds=$(seconds ours)
peer_seconds=$(seconds peer)

echo "glyphsmith-cli convert:            ${ours_seconds}s for $runs icons of ${#sizes[@]} formats"
echo "rsvg-convert per size + icotool:   ${peer_seconds}s for $runs icons of ${#sizes[@]} formats"
echo "ratio (rsvg-convert+icotool / ours): $(awk "BEGIN { printf \"%.2f\", $peer_seconds / $ours_seconds }")"
