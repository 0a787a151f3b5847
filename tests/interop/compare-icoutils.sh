#!/usr/bin/env bash
# Compares glyphsmith-cli with icoutils on real files:
#   - `info` lists the same icons as `wrestool -l` (programs and libraries)
#     and the same formats (width, height, bit count) as `icotool -l`;
#   - `extract` gives, for every format that `icotool -x` decodes, the same
#     alpha at every pixel and the same colour wherever alpha is not 0.
# Files: the .ico files under /usr/share (at most ICO_LIMIT), the .ico and
# .cur files of the test corpus, the PE files of Wine and the NSIS stubs.
# Differences that are known and justified are printed as KNOWN lines with
# their reason; anything else is a MISMATCH and makes the exit status 1.
#
#   tests/interop/compare-icoutils.sh [BIN_DIR]
#
# BIN_DIR holds glyphsmith-cli and glyphsmith-pixel-compare (default
# build/release/bin). Environment: ICO_LIMIT (default 200), GLYPHSMITH_CORPUS
# (default tests/data/corpus; without its ico folder those files are left
# out, with a message), WINE_DIRS (default the x86_64-windows and
# i386-windows folders of Debian's wine64 and wine32).
# Needs wrestool and icotool (Debian package icoutils) and jq; without them
# it prints why and exits 0.

set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${1:-$root/build/release/bin}
cli=$bin/glyphsmith-cli
pixel_compare=$bin/glyphsmith-pixel-compare
corpus=${GLYPHSMITH_CORPUS:-$root/tests/data/corpus}
limit=${ICO_LIMIT:-200}
wine_dirs=${WINE_DIRS:-/usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/x86_64-linux-gnu/wine/i386-windows}

for tool in wrestool icotool jq; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare-icoutils: skipped: $tool is not installed (Debian packages icoutils and jq)"
        exit 0
    fi
done
for program in "$cli" "$pixel_compare"; do
    if [ ! -x "$program" ]; then
        echo "compare-icoutils: $program is not built" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=0 icons=0 formats=0 mismatches=0 known=0
png_depth_notes=0 not_decoded=0
: >"$work/pairs.tsv"
: >"$work/labels.txt"

mismatch() {
    echo "MISMATCH $*"
    mismatches=$((mismatches + 1))
}

note_known() {
    echo "KNOWN    $*"
    known=$((known + 1))
}

# Lines of a file, counted without starting a program (thousands of calls).
line_count() {
    local lines
    mapfile -t lines <"$1"
    echo "${#lines[@]}"
}

# The first line icotool wrote on stderr that is more than a remark about
# header fields it would like to be zero.
icotool_complaint() {
    [ -s "$1" ] || return 0
    grep -v -e 'field in bitmap should be zero' -e '^libpng warning' "$1" | head -n 1
}

# "W H BITS" per format from `icotool -l` output.
icotool_formats() {
    sed -nE 's/^--(icon|cursor) --index=[0-9]+ --width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\2 \3 \4/p' "$1"
}

# Compares the format lists of one icon: icotool's ("W H BITS") and ours
# ("W H BITS PNG"). `complaint` is what icotool said when it stopped early.
compare_formats() {
    local label=$1 reference=$2 ours=$3 complaint=$4
    local ref_count our_count
    ref_count=$(line_count "$reference")
    our_count=$(line_count "$ours")
    formats=$((formats + our_count))
    local index=0
    while IFS=' ' read -r ref_w ref_h ref_bits <&3 && IFS=' ' read -r our_w our_h our_bits our_png <&4; do
        if [ "$ref_w $ref_h" != "$our_w $our_h" ]; then
            mismatch "$label format $index: icotool ${ref_w}x${ref_h}, glyphsmith ${our_w}x${our_h}"
        elif [ "$ref_bits" != "$our_bits" ]; then
            # icotool gives a PNG format's own bits per pixel (16 for grey
            # and alpha, 8 for a palette); we give the 32 it is decoded to.
            if [ "$our_png" = true ]; then
                png_depth_notes=$((png_depth_notes + 1))
            else
                mismatch "$label format $index: icotool $ref_bits bits, glyphsmith $our_bits bits"
            fi
        fi
        index=$((index + 1))
    done 3<"$reference" 4<"$ours"
    if [ "$ref_count" -lt "$our_count" ]; then
        if [ -n "$complaint" ]; then
            note_known "$label: icotool stops after $ref_count of $our_count formats: ${complaint#*: }"
        else
            mismatch "$label: icotool lists $ref_count formats, glyphsmith $our_count"
        fi
    elif [ "$ref_count" -gt "$our_count" ]; then
        mismatch "$label: icotool lists $ref_count formats, glyphsmith only $our_count"
    fi
}

# Queues the pixel comparison of every format icotool decoded: icotool's
# "<stem>_<n>_<W>x<H>x<D>.png" (n from 1) against our
# "<icon>-<n-1>-<W>x<H>-<BITS>.png".
queue_pixels() {
    local label=$1 ref_dir=$2 stem=$3 our_dir=$4 icon=$5 count=$6
    local n ref ours
    for ((n = 1; n <= count; n++)); do
        ref=("$ref_dir/${stem}_${n}_"*.png)
        ours=("$our_dir/$icon-$((n - 1))-"*.png)
        if [ ! -e "${ref[0]}" ]; then
            not_decoded=$((not_decoded + 1))
        elif [ ! -e "${ours[0]}" ]; then
            mismatch "$label format $((n - 1)): icotool decodes it, glyphsmith wrote no PNG"
        else
            printf '%s\t%s\n' "${ref[0]}" "${ours[0]}" >>"$work/pairs.tsv"
            echo "$label format $((n - 1))" >>"$work/labels.txt"
        fi
    done
}

compare_icon_file() {
    local file=$1 dir=$2
    files=$((files + 1))
    mkdir -p "$dir/ref" "$dir/ours"
    icotool -l "$file" >"$dir/ref.txt" 2>"$dir/ref.err"
    local complaint
    complaint=$(icotool_complaint "$dir/ref.err")
    icotool_formats "$dir/ref.txt" >"$dir/ref.list"
    if ! "$cli" info --json "$file" >"$dir/ours.json" 2>"$dir/ours.err"; then
        if [ ! -s "$dir/ref.list" ]; then
            note_known "$file: both refuse it; glyphsmith: $(sed 's/^[^:]*: //' "$dir/ours.err" | head -n 1)" \
                "| icotool: ${complaint:-lists nothing}"
        else
            mismatch "$file: icotool lists formats, glyphsmith refuses it: $(head -n 1 "$dir/ours.err")"
        fi
        return
    fi
    icons=$((icons + 1))
    jq -r '.icons[0].formats[] | "\(.width) \(.height) \(.bits) \(.png)"' "$dir/ours.json" >"$dir/ours.list"
    compare_formats "$file" "$dir/ref.list" "$dir/ours.list" "$complaint"
    [ -s "$dir/ours.list" ] || return
    icotool -x -o "$dir/ref" "$file" 2>/dev/null
    if ! "$cli" extract "$file" -o "$dir/ours" 2>"$dir/extract.err"; then
        mismatch "$file: extract fails: $(head -n 1 "$dir/extract.err")"
        return
    fi
    local stem
    stem=$(basename "$file")
    stem=${stem%.*}
    queue_pixels "$file" "$dir/ref" "$stem" "$dir/ours" 0 "$(line_count "$dir/ref.list")"
}

# `ours_json` is our `info --json` line for the file, or empty when info
# refused it.
compare_program() {
    local file=$1 dir=$2 ours_json=$3
    local listing
    listing=$(wrestool -l --type=14 "$file" 2>/dev/null)
    # Most libraries hold no icons: nothing more to compare when neither
    # side finds any.
    if [ -z "$listing" ] && { [ -z "$ours_json" ] || [[ $ours_json == *'"icons": []'* ]]; }; then
        return
    fi
    mkdir -p "$dir/ico" "$dir/ours" "$dir/ref"
    # "name<TAB>language" per group icon, names without wrestool's quotes.
    printf '%s\n' "$listing" |
        sed -nE "s/^--type=14 --name=('([^']*)'|([^ ]*))( --language=([0-9]+))?.*/\2\3\t\5/p" >"$dir/groups.tsv"
    awk -F'\t' '!seen[$1]++' "$dir/groups.tsv" >"$dir/first.tsv"
    if [ -z "$ours_json" ]; then
        mismatch "$file: wrestool lists $(line_count "$dir/first.tsv") group icons, glyphsmith cannot read the file"
        return
    fi
    files=$((files + 1))
    # Our formats, "icon<TAB>W H BITS PNG" per line, and icon names.
    printf '%s\n' "$ours_json" |
        jq -r '.icons[] | .index as $i | .formats[] | "\($i)\t\(.width) \(.height) \(.bits) \(.png)"' >"$dir/ours.tsv"
    awk -F'\t' -v dir="$dir" 'NR == 1 || $1 != icon { if (out) close(out); icon = $1; out = dir "/ours-" icon ".list" }
                               { print $2 > out }' "$dir/ours.tsv"
    printf '%s\n' "$ours_json" | jq -r '.icons[].name' >"$dir/our-names.txt"
    cut -f1 "$dir/first.tsv" >"$dir/ref-names.txt"
    # A 16-bit library (no languages) keeps its icons' names in its
    # resident-name table; wrestool shows the resources' numbers instead.
    if ! grep -q $'\t[0-9]' "$dir/first.tsv"; then
        if [ "$(line_count "$dir/ref-names.txt")" -ne "$(line_count "$dir/our-names.txt")" ]; then
            mismatch "$file: wrestool lists $(line_count "$dir/ref-names.txt") group icons, glyphsmith $(line_count "$dir/our-names.txt")"
            return
        fi
        note_known "$file: a 16-bit library; wrestool numbers its icons, glyphsmith names them from the name table"
    elif ! cmp -s "$dir/ref-names.txt" "$dir/our-names.txt"; then
        mismatch "$file: wrestool lists the group icons $(paste -sd, "$dir/ref-names.txt"), glyphsmith $(paste -sd, "$dir/our-names.txt")"
        return
    fi
    local languages
    languages=$(($(line_count "$dir/groups.tsv") - $(line_count "$dir/first.tsv")))
    if [ "$languages" -gt 0 ]; then
        note_known "$file: $languages group icons come in more languages; glyphsmith reads the first of each, as compared here"
    fi

    wrestool -x --type=14 -o "$dir/ico" "$file" 2>/dev/null
    icotool -x -o "$dir/ref" "$dir/ico/"*.ico 2>/dev/null
    if ! "$cli" extract "$file" -o "$dir/ours" 2>"$dir/extract.err" && [ -s "$dir/ours.tsv" ]; then
        mismatch "$file: extract fails: $(head -n 1 "$dir/extract.err")"
        return
    fi
    # Libraries written as this program writes them name their images in the
    # group directories with bit 15 set, as in the resource table; wrestool
    # looks them up without it and extracts nothing.
    if [ -z "$(ls -A "$dir/ico")" ] && ! grep -q $'\t[0-9]' "$dir/first.tsv"; then
        note_known "$file: wrestool finds no images under the directories' numbers (bit 15 set); not compared"
        return
    fi
    local base icon=0 name language stem
    base=$(basename "$file")
    while IFS=$'\t' read -r name language; do
        icons=$((icons + 1))
        # wrestool names a resource's language only when there could be doubt.
        stem="${base}_14_${name}_${language}"
        [ -f "$dir/ico/$stem.ico" ] || stem="${base}_14_${name}"
        local label="$file icon $icon ($name)"
        if [ ! -f "$dir/ico/$stem.ico" ]; then
            mismatch "$label: wrestool wrote no ${base}_14_${name}[_$language].ico"
        else
            icotool -l "$dir/ico/$stem.ico" >"$dir/ref.txt" 2>"$dir/ref.err"
            icotool_formats "$dir/ref.txt" >"$dir/ref.list"
            [ -f "$dir/ours-$icon.list" ] || : >"$dir/ours-$icon.list"
            compare_formats "$label" "$dir/ref.list" "$dir/ours-$icon.list" "$(icotool_complaint "$dir/ref.err")"
            queue_pixels "$label" "$dir/ref" "$stem" "$dir/ours" "$icon" "$(line_count "$dir/ref.list")"
        fi
        icon=$((icon + 1))
    done <"$dir/first.tsv"
}

# Icon and cursor files.
icon_files=()
while IFS= read -r file; do
    icon_files+=("$file")
done < <(find /usr/share -name '*.ico' -type f 2>/dev/null | sort | head -n "$limit")
if [ -d "$corpus/ico" ]; then
    for file in "$corpus"/ico/*.ico "$corpus"/ico/*.cur; do
        [ -f "$file" ] && icon_files+=("$file")
    done
else
    echo "compare-icoutils: skipped the corpus icons: $corpus/ico not found"
fi

# Programs and libraries; the NSIS stubs folder also holds an icon file.
programs=()
for dir in $wine_dirs /usr/share/nsis/Stubs "$root/tests/data/icons"; do
    [ -d "$dir" ] || continue
    for file in "$dir"/*; do
        [ -f "$file" ] || continue
        magic=""
        LC_ALL=C read -r -n 2 magic <"$file" 2>/dev/null
        if [ "$magic" = MZ ]; then
            programs+=("$file")
        elif [ "$dir" = /usr/share/nsis/Stubs ]; then
            icon_files+=("$file")
        fi
    done
done

echo "compare-icoutils: ${#icon_files[@]} icon and cursor files, ${#programs[@]} programs and libraries"

n=0
for file in "${icon_files[@]}"; do
    compare_icon_file "$file" "$work/file$n"
    n=$((n + 1))
done

# One info run for all programs: one JSON line per file it reads.
declare -A program_json
if [ ${#programs[@]} -gt 0 ]; then
    "$cli" info --json "${programs[@]}" >"$work/programs.json" 2>/dev/null
    mapfile -t json_lines <"$work/programs.json"
    mapfile -t json_files < <(jq -r '.file' "$work/programs.json")
    for ((i = 0; i < ${#json_lines[@]}; i++)); do
        program_json["${json_files[i]}"]=${json_lines[i]}
    done
fi
for file in "${programs[@]}"; do
    compare_program "$file" "$work/file$n" "${program_json[$file]:-}"
    n=$((n + 1))
done

pairs=$(wc -l <"$work/labels.txt")
same=0
if [ "$pairs" -gt 0 ]; then
    "$pixel_compare" <"$work/pairs.tsv" >"$work/results.txt"
    while IFS= read -r label <&3 && IFS= read -r result <&4; do
        if [ "$result" = same ]; then
            same=$((same + 1))
        else
            mismatch "$label pixels: $result"
        fi
    done 3<"$work/labels.txt" 4<"$work/results.txt"
fi

if [ "$png_depth_notes" -gt 0 ]; then
    note_known "$png_depth_notes PNG formats: icotool gives the PNG's own bits per pixel (16 for grey and alpha, 8 for a palette), glyphsmith the 32 bits they are decoded to"
fi
if [ "$not_decoded" -gt 0 ]; then
    note_known "$not_decoded formats that icotool lists but does not decode are not compared pixel by pixel"
fi
echo "compare-icoutils: $files files, $icons icons, $formats formats; $same of $pairs decoded formats have the same pixels; $known known differences, $mismatches mismatches"
[ "$mismatches" -eq 0 ]
