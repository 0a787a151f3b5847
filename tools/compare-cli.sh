#!/usr/bin/env bash
# Runs every glyphsmith-cli command over a folder of real files with two
# builds of the tool and compares what they do: exit code, standard output,
# standard error and every file written, byte for byte. Each run happens in
# a fresh folder of its own with a fixed home, configuration and temporary
# folder; in the two output streams that folder's path is written as @RUN@.
#
#   tools/compare-cli.sh BEFORE_CLI AFTER_CLI [CORPUS]
#
# CORPUS defaults to ../shared/corpus beside the checkout. Besides its icons,
# cursors and pictures the runs use the programs of tests/data/icons, an icon
# library packed from the corpus's icons and a zip archive of some of its
# files. Zip archives are compared by their entries, as they hold the time
# they were written. Prints one line per difference and a summary; exits with
# 1 when anything differs, 2 on a usage error.
set -euo pipefail

if (($# < 2 || $# > 3)); then
    echo "usage: $0 BEFORE_CLI AFTER_CLI [CORPUS]" >&2
    exit 2
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
before=$(realpath "$1")
after=$(realpath "$2")
corpus=$(realpath "${3:-$repo/../shared/corpus}")
for tool in "$before" "$after"; do
    if [[ ! -x $tool ]]; then
        echo "$0: $tool is not a program" >&2
        exit 2
    fi
done
if [[ ! -d $corpus ]]; then
    echo "$0: $corpus is not a folder" >&2
    exit 2
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/compare-cli.XXXXXX")
trap 'rm -rf "$root"' EXIT

# Inputs made once and read by both tools.
inputs=$root/inputs
mkdir -p "$inputs/folder/sub"
mapfile -t icons < <(find "$corpus" -type f \( -iname '*.ico' -o -iname '*.cur' \) | sort)
mapfile -t pictures < <(find "$corpus" -type f \( -iname '*.bmp' -o -iname '*.tga' -o -iname '*.png' \) | sort)
mapfile -t programs < <(find "$repo/tests/data/icons" -maxdepth 1 -type f -iname '*.exe' | sort)
packable=()
for icon in "${icons[@]}"; do
    case $icon in
    *.ico | *.ICO) [[ $icon == *decompression_bomb* ]] || packable+=("$icon") ;;
    esac
done
"$before" icl pack -o "$inputs/corpus.icl" "${packable[@]}" >/dev/null 2>&1 || true
cp "${packable[@]:0:3}" "$inputs/folder/"
cp "${pictures[@]:0:2}" "$inputs/folder/sub/"
find "$inputs/folder" -exec touch -d '2020-01-01 00:00:00 UTC' {} +
(cd "$inputs/folder" && zip -X -q -r "$inputs/archive.zip" .)
containers=("${icons[@]}" "${programs[@]}")
[[ -f $inputs/corpus.icl ]] && containers+=("$inputs/corpus.icl")
overlay=${pictures[0]}
for picture in "${pictures[@]}"; do
    [[ $picture == *.png ]] && overlay=$picture && break
done

# One command line a line, its words separated by tabs.
commands=$root/commands
{
    printf '%s\n' "" "--help" "--version" "nosuchcommand" "--nosuchoption" "info" "info --bad x"
    printf '%s\n' "extract" "extract -o" "create" "create -o" "icl" "icl frob" "icl list" "icl pack -o" "image" \
        "image -o" "image x -o out.png --resize 0x5" "image x -o out.png --filter nope" "image x -o out.png --colors 3" \
        "image x -o out.png --dither nope" "image x -o out.xyz" "convert" "convert -o" "convert x -o out.ico --format 9" \
        "convert x -o out.png" "batch" "batch create" "batch create -o" "recolor" "recolor -o" \
        "recolor x -o out --hue-shift 400" "recolor x -o out --mode" "recolor x -o out --bogus" "skin" "skin -o" \
        "skin x -o out --background-placement central" "skin x -o out --overlay-transparency 300" \
        "skin x -o out --overlay-placement nowhere" | tr ' ' '\t'
    for file in "${containers[@]}"; do
        printf '%s\n' "info	$file" "info	$file	--json" "info	$file,0" "info	$file,1	--json" "info	$file,99" \
            "extract	$file	-o	out" "extract	$file	-o	out	--ico" "extract	$file,0	-o	out" \
            "icl	list	$file" "icl	unpack	$file	-o	out" "icl	pack	-o	out.icl	$file" \
            "recolor	$file	-o	out	--hue-shift	120" \
            "recolor	$file	-o	out	--mode	2	--brightness	20	--saturation	-30	--gamma	10	--tolerance	40" \
            "skin	$file	-o	out	--overlay	$overlay	--overlay-placement	central	--overlay-transparency	64" \
            "skin	$file	-o	out	--background	$overlay	--background-placement	top"
    done
    # Every picture is converted twice; the other commands and options take
    # turns, so that each is run on a share of the pictures of every kind.
    variants=("image	FILE	-o	out.bmp	--resize	16x16	--colors	16"
        "image	FILE	-o	out.tga	--resize	40x24	--filter	0	--colors	256	--dither	2"
        "image	FILE	-o	out.jpg	--resize	8x8	--filter	nearest-fast	--colors	2"
        "create	-o	out.ico	FILE	FILE:8	FILE:1"
        "convert	FILE	-o	out.ico	--format	16x16x4	--format	24x24x32	--keep-aspect	--resample	lanczos3	--dither	2	--transparent-colour	#FFFFFF"
        "recolor	FILE	-o	out	--hue-shift	90	--saturation	20"
        "skin	FILE	-o	out	--overlay	$overlay")
    turn=0
    for file in "${pictures[@]}"; do
        printf '%s\n' "image	$file	-o	out.png" "convert	$file	-o	out.ico"
        for _ in 1 2; do
            printf '%s\n' "${variants[turn % ${#variants[@]}]//FILE/$file}"
            turn=$((turn + 1))
        done
    done
    printf '%s\n' "icl	pack	-o	out.icl	${packable[*]}" | sed 's/ /\t/g'
    for folder in "$corpus"/*/ "$inputs/folder"; do
        printf '%s\n' "batch	create	$folder	out	--format	16x16x8" "recolor	$folder	-o	out	--recursive	--hue-shift	45"
    done
    printf '%s\n' "recolor	$inputs/archive.zip	-o	out	--hue-shift	200" \
        "recolor	$inputs/archive.zip	$inputs/folder	-o	out	--recursive	--centre-hue	100	--fuzziness	30"
} >"$commands"

# Runs one command line with one tool in the fresh folder $2.
run() {
    local tool=$1 dir=$2 line=$3
    mkdir -p "$dir/work" "$dir/home/.config" "$dir/home/.local/share" "$dir/home/.cache" "$dir/tmp"
    local -a words=()
    [[ -n $line ]] && IFS=$'\t' read -r -a words <<<"$line"
    set +e
    (cd "$dir/work" && env -i PATH=/usr/bin:/bin HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
        XDG_DATA_HOME="$dir/home/.local/share" XDG_CACHE_HOME="$dir/home/.cache" TMPDIR="$dir/tmp" \
        LC_ALL=C TZ=UTC "$tool" "${words[@]}" >"$dir.out" 2>"$dir.err")
    echo $? >"$dir.rc"
    set -e
    # The work folders of archives end in eight random capital letters.
    sed -i -e "s|$dir|@RUN@|g" -e 's|_[A-Z]\{8\}/|_XXXXXXXX/|g' "$dir.out" "$dir.err"
}

# Zip archives hold the time each entry was written, which differs from run
# to run; two archives are the same when their entries are: names, order,
# compression and bytes.
same_archive() {
    python3 - "$1" "$2" <<'PYTHON'
import sys, zipfile
def entries(path):
    with zipfile.ZipFile(path) as archive:
        return [(i.filename, i.compress_type, archive.read(i)) for i in archive.infolist()]
try:
    sys.exit(0 if entries(sys.argv[1]) == entries(sys.argv[2]) else 1)
except zipfile.BadZipFile:
    sys.exit(1)
PYTHON
}

runs=0
files=0
differences=0
differ() {
    echo "DIFF #$1 [$(tr '\t' ' ' <<<"$2")]: $3"
    differences=$((differences + 1))
}
number=0
while IFS= read -r line; do
    number=$((number + 1))
    one=$root/before/$number
    two=$root/after/$number
    run "$before" "$one" "$line"
    run "$after" "$two" "$line"
    runs=$((runs + 1))
    for part in rc out err; do
        cmp -s "$one.$part" "$two.$part" || differ "$number" "$line" \
            "$part: before '$(head -c 300 "$one.$part" | tr '\n' ' ')' after '$(head -c 300 "$two.$part" | tr '\n' ' ')'"
    done
    while IFS= read -r file; do
        files=$((files + 1))
        if [[ ! -e $two/$file ]]; then
            differ "$number" "$line" "only before wrote $file"
        elif ! cmp -s "$one/$file" "$two/$file" &&
            ! { [[ $file == *.zip ]] && same_archive "$one/$file" "$two/$file"; }; then
            differ "$number" "$line" "$file differs"
        fi
    done < <(cd "$one" && find . -type f | sort)
    while IFS= read -r file; do
        [[ -e $one/$file ]] || differ "$number" "$line" "only after wrote $file"
    done < <(cd "$two" && find . -type f | sort)
    rm -rf "$one" "$two"
done <"$commands"

echo "compared $runs command lines (commands x files: ${#containers[@]} icon files, ${#pictures[@]} pictures)," \
    "their exit codes, output and $files files written: $differences differences"
((differences == 0))
