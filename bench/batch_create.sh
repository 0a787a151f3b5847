#!/usr/bin/env bash
# Side by side: icons of 48, 32 and 16 pixels at 32 bits made from a folder of
# 200 varied pictures (PNG with alpha, JPEG, BMP; 64 to 2000 pixels), by
# `glyphsmith-cli batch create --resample lanczos3` and by ImageMagick's
# `convert PICTURE -define icon:auto-resize=48,32,16 OUT.ico`, one picture at
# a time. Reports the wall-clock times, their ratio and each side's peak
# memory (largest resident set of one process).
#
#   bench/batch_create.sh [path/to/glyphsmith-cli]
#
# Environment: PICTURES (default 200).
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/release/bin/glyphsmith-cli}
count=${PICTURES:-200}

if ! command -v convert >/dev/null; then
    echo "batch_create: ImageMagick's convert not found (Debian package imagemagick); nothing measured"
    exit 0
fi
if [ ! -x "$cli" ]; then
    echo "batch_create: $cli is not built" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/ours" "$work/magick"

# The same pictures every run: sizes from 64 to 2000 pixels, three kinds.
echo "making $count pictures..."
kinds=(png jpg bmp)
for ((i = 0; i < count; i++)); do
    width=$((64 + (i * 977) % 1937))
    height=$((64 + (i * 541) % 1937))
    kind=${kinds[i % 3]}
    hue=$(((i * 37) % 360))
    if [ "$kind" = png ]; then
        convert -size "${width}x${height}" "radial-gradient:hsl($hue,90%,50%)-none" "$work/pictures/p$i.png"
    else
        convert -size "${width}x${height}" "plasma:hsl($hue,80%,50%)-hsl($(((hue + 120) % 360)),80%,40%)" \
            -seed "$i" "$work/pictures/p$i.$kind"
    fi
done

measure() { # label, command...: prints seconds and peak kilobytes
    local label=$1
    shift
    local start end
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$work/$label.mem" "$@" >/dev/null 2>"$work/$label.err" || {
        cat "$work/$label.err" >&2
        return 1
    }
    end=$(date +%s.%N)
    echo "$(awk "BEGIN { print $end - $start }") $(sort -n "$work/$label.mem" | tail -1)"
}

magick_all() {
    local out=$1
    for picture in "$work"/pictures/*; do
        /usr/bin/time -a -f "%M" -o "$work/magick.mem" \
            convert "$picture" -define icon:auto-resize=48,32,16 "$out/$(basename "${picture%.*}").ico"
    done
}

read -r ours_seconds ours_memory < <(measure ours "$cli" batch create "$work/pictures" "$work/ours" \
    --format 48x48x32 --format 32x32x32 --format 16x16x32 --resample lanczos3)
: >"$work/magick.mem"
start=$(date +%s.%N)
magick_all "$work/magick"
end=$(date +%s.%N)
magick_seconds=$(awk "BEGIN { print $end - $start }")
magick_memory=$(sort -n "$work/magick.mem" | tail -1)

ours_icons=$(ls "$work/ours" | wc -l)
magick_icons=$(ls "$work/magick" | wc -l)
echo "glyphsmith-cli batch create: ${ours_seconds}s for $ours_icons icons, peak ${ours_memory} KB"
echo "ImageMagick convert loop:    ${magick_seconds}s for $magick_icons icons, peak ${magick_memory} KB"
echo "ratio (ImageMagick / ours):  $(awk "BEGIN { printf \"%.2f\", $magick_seconds / $ours_seconds }")"
