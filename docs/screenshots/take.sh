#!/bin/bash
# Takes the README's screenshots of the editor under a virtual X server:
#   docs/screenshots/take.sh build/test/bin [SHOT...]
# With names (one-icon, small-fit, ...) only those shots are taken.
# Needs xvfb, xdotool, ImageMagick's import and a built glyphsmith and glyphsmith-cli.
set -euo pipefail

bin=$(realpath "${1:?usage: $0 BIN_DIR [SHOT...]}")
only=" ${*:2} "
out=$(cd "$(dirname "$0")" && pwd)
data=$(cd "$out/../../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/glyphsmith-cli" convert "$data/IconOverlays/star.png" -o "$work/star.ico" \
    --format 256x256x32 --format 48x48x32 --format 32x32x32 --format 16x16x32 \
    --format 48x48x8 --format 32x32x8 --format 16x16x4 >/dev/null
"$bin/glyphsmith-cli" convert "$data/IconOverlays/shortcut_arrow.png" -o "$work/arrow.ico" \
    --format 256x256x32 --format 48x48x32 --format 32x32x32 --format 16x16x32 >/dev/null
"$bin/glyphsmith-cli" convert "$data/IconBackgrounds/rounded_square.png" -o "$work/square.ico" \
    --format 256x256x32 --format 32x32x32 --format 16x16x32 >/dev/null
"$bin/glyphsmith-cli" convert "$data/IconOverlays/star.png" -o "$work/small.ico" --format 16x16x32 >/dev/null

# The version the program runs, so that no shot meets the first start after an update.
version=$("$bin/glyphsmith-cli" --version | sed -nE 's/.* ver ([0-9.]+), Build ([0-9]+).*/\1.\2/p')

# One shot: the settings, then the editor started on the icon; `steps` runs
# inside the X session before the picture is taken; `general` is added to
# the [GENERAL] section. Each shot has a folder
# of its own for the program's data and its work folders.
shoot() {
    local name=$1 icon=$2 settings=$3 steps=$4 general=${5:-}
    if [[ $only != "  " && $only != *" $name "* ]]; then
        return
    fi
    mkdir -p "$work/home/$name" "$work/temp/$name"
    cp -r "$data/English" "$data/Deutsch" "$data/Template" "$data/Glyphs" "$data/icons" "$work/home/$name/"
    printf '[GENERAL]\nCacheDefinitions=0\nLastBuild=%s\n%s[Windows]\nMainWindowLeft=0\nMainWindowTop=0\nMainWindowWidth=1100\nMainWindowHeight=720\n%s' \
        "$version" "$general" "$settings" >"$work/home/$name/gsm.ini"
    xvfb-run -a -s "-screen 0 1100x720x24" env GLYPHSMITH_HOME="$work/home/$name" TEMP="$work/temp/$name" \
        XDG_CONFIG_HOME="$work/xdg" XDG_DATA_HOME="$work/xdg" bash -c "
        '$bin/glyphsmith' '$work/$icon' & program=\$!
        sleep 3
        $steps
        import -window root '$out/$name.png'
        kill \$program"
}

# Without a window manager the editor takes the keyboard only when told so.
open_second="xdotool search --sync --name 'Harrowgate Glyphsmith' windowfocus --sync key ctrl+o; sleep 1;
    xdotool type --delay 20 '$work/arrow.ico'; xdotool key Return; sleep 2"
shoot one-icon star.ico "" ""
shoot two-icons star.ico "" "$open_second"
shoot grid-8x square.ico $'[TPreviewIconForm]\nZoom=8\nShowGrid=1\n' ""
# A 16-pixel icon at Fit: large pixels under a light grid.
shoot small-fit small.ico $'[TPreviewIconForm]\nZoom=0\nShowGrid=1\n' ""
# A photo opened like an icon shows the import dialog over the new icon.
convert -size 640x480 -seed 7 plasma:fractal -blur 0x2 -quality 92 "$work/photo.jpg"
shoot import-dialog photo.jpg "" ""
# An SVG drawing opened the same way: the previews are drawn at each size.
cp "$out/../../tests/data/svg/badge.svg" "$work/badge.svg"
shoot import-svg badge.svg "" ""
# File > Batch processing > Create icons from image files in a folder over a
# folder of photos: the progress window while the icons are made.
mkdir -p "$work/photos" "$work/made"
for i in $(seq -w 1 120); do cp "$work/photo.jpg" "$work/photos/photo$i.jpg"; done
batch="xdotool search --sync --name 'Harrowgate Glyphsmith' windowfocus --sync key alt+f; sleep 1;
    xdotool key --delay 300 Down Down Down Down Down Down Down Down Right Return; sleep 1.5;
    xdotool search --sync --name 'Specify the source' windowfocus --sync key ctrl+a;
    xdotool type --delay 10 '$work/photos/'; xdotool key Tab Tab ctrl+a; xdotool type --delay 10 '$work/made/';
    xdotool key Return; sleep 3; xdotool key Return; sleep 3"
shoot batch-progress star.ico "" "$batch"
# A cursor in hot-spot mode: "Set hot spot", then a click on the arrow's tip
# draws the cross there and fills the Image page's boxes.
for size in 48 32; do
    "$bin/glyphsmith-cli" image "$data/IconOverlays/shortcut_arrow.png" -o "$work/pointer$size.png" \
        --resize ${size}x$size >/dev/null
done
"$bin/glyphsmith-cli" create --cursor -o "$work/pointer.cur" "$work/pointer48.png" "$work/pointer32.png" >/dev/null
shoot cursor-hotspot pointer.cur "" "xdotool mousemove 582 87 click 1; sleep 1; xdotool mousemove 734 362 click 1; sleep 1"
# Tools > Preferences, then "Image editors" in the navigation tree.
editors=$'[ImageEditors]\nEditorName0=Krita\nEditorFile0=/usr/bin/krita\nEditorName1=GNU Image Manipulation Program\nEditorFile1=/usr/bin/gimp\nEditorName2=Shell Edit\nEditorFile2=Shell\\Edit\nEditorName3=Shell Open\nEditorFile3=Shell\\Open\n'
open_preferences="xdotool search --sync --name 'Harrowgate Glyphsmith' windowfocus --sync key shift+ctrl+F11; sleep 1;
    xdotool search --sync --name 'Program preferences' windowfocus --sync key Down Down; sleep 1"
shoot preferences-editors star.ico "$editors" "$open_preferences"
# The shipped German language: an icon of a library, then the library itself
# opened into its panel with File > Open.
cp "$out/../../tests/data/icons/sample-library.icl" "$work/library.icl"
open_library="xdotool search --sync --name 'Harrowgate Glyphsmith' windowfocus --sync key ctrl+o; sleep 1;
    xdotool type --delay 20 '$work/library.icl'; xdotool key Return; sleep 2"
shoot german "library.icl,0" "" "$open_library" $'Locale=Deutsch\n'
