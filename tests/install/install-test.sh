#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there, as a user of the installation would:
#   - glyphsmith-cli --version, info of a test icon, and convert of a picture
#     (which reads the definitions from PREFIX/share/glyphsmith);
#   - glyphsmith on the offscreen platform, driven with `glyphsmith --send`:
#     its version, an icon opened and one of its keys read, then Shutdown;
#   - the data folder is made read-only first, so the settings must land in
#     the user's configuration folder and nothing may be written under the prefix;
#   - the installed desktop entry, metainfo file and MIME package hold the file
#     types of the program's tables, and update-mime-database takes the package;
#   - the installed thumbnailer is a well-formed key file naming the icon
#     containers' types, and its Exec line, filled in as a file manager fills
#     it in, makes a PNG of the requested size from a file of every kind;
#   - desktop-file-validate and appstreamcli validate on the installed desktop
#     entry and metainfo file, and the manual pages through groff's checks
#     (each skipped with a message when its tool is missing).
#
#   tests/install/install-test.sh BUILD_DIR VERSION
#
# VERSION is the build's four-part version, which the settings file must name
# so that the editor does not open its first-start window.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 BUILD_DIR VERSION" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
version=$2
source=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
editor=
cleanup() {
    if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then
        kill "$editor" 2>/dev/null || true
        wait "$editor" 2>/dev/null || true
    fi
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix=$work/prefix
echo "== install into $prefix"
if [ -w "$build" ]; then
    cmake --install "$build" --prefix "$prefix" >"$work/install.log"
else
    # cmake --install also writes its list of installed files into the build
    # folder, which an ordinary user running the suite of a root-owned build
    # cannot; the same install script runs here with that list written
    # into the work folder instead.
    sed "s|file(WRITE \"$build/\${CMAKE_INSTALL_MANIFEST}\"|file(WRITE \"$work/\${CMAKE_INSTALL_MANIFEST}\"|" \
        "$build/cmake_install.cmake" >"$work/cmake_install.cmake"
    cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$work/cmake_install.cmake" >"$work/install.log"
fi

for file in bin/glyphsmith bin/glyphsmith-cli share/glyphsmith/English/ici.def \
    share/applications/org.example.tegument.Glyphsmith.desktop \
    share/metainfo/org.example.tegument.Glyphsmith.metainfo.xml share/mime/packages/glyphsmith.xml \
    share/thumbnailers/glyphsmith.thumbnailer \
    share/icons/hicolor/48x48/apps/glyphsmith.png share/icons/hicolor/256x256/apps/glyphsmith.png \
    share/man/man1/glyphsmith.1.gz share/man/man1/glyphsmith-cli.1.gz; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
((failures == 0)) || exit 1
# The installed programs carry no library search path of their own.
if command -v readelf >/dev/null; then
    for program in glyphsmith glyphsmith-cli; do
        if readelf -d "$prefix/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
            fail "bin/$program carries a library search path"
        fi
    done
fi

home=$work/home
runtime=$home/runtime
mkdir -p "$home/.config/glyphsmith" "$home/tmp"
install -d -m 700 "$runtime"
# A user's installation that the user cannot write to, as under /usr; the
# settings then live in the user's configuration folder. Root writes
# anywhere, so there the settings stay in the data folder.
chmod -R a-w "$prefix/share/glyphsmith"
if [ -w "$prefix/share/glyphsmith" ]; then
    echo "running as root: the data folder stays writable, so writes into it are not checked"
    chmod u+w "$prefix/share/glyphsmith"
    settings=$prefix/share/glyphsmith/gsm.ini
else
    settings=$home/.config/glyphsmith/gsm.ini
fi
printf '[GENERAL]\nLastBuild=%s\n' "$version" >"$settings"
# Nothing of the caller's environment leaks in (GLYPHSMITH_HOME above all).
run() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime" \
        TMPDIR="$home/tmp" QT_QPA_PLATFORM=offscreen "$@"
}
# Runs a command and checks its exit status and that its output has a line.
expect_line() {
    local line=$1
    shift
    local out status=0
    out=$(run "$@" 2>&1) || status=$?
    if ((status != 0)); then
        fail "$* ended with $status: $out"
    elif ! grep -qxF -- "$line" <<<"$out"; then
        fail "$* printed no line '$line':"$'\n'"$out"
    fi
}

echo "== the command-line tool"
cli=$prefix/bin/glyphsmith-cli
expect_line "Harrowgate Glyphsmith ver ${version%.*}, Build ${version##*.}  - https://tegument.example.org" "$cli" --version
icon=$source/tests/data/icons/png_colour_types.ico
expect_line "$icon: ico, 1 icon" "$cli" info "$icon"
run "$cli" convert "$source/data/IconOverlays/star.png" -o "$home/star.ico" >"$work/convert.log" 2>&1 ||
    fail "convert: $(cat "$work/convert.log")"
expect_line "$home/star.ico: ico, 1 icon" "$cli" info "$home/star.ico"

echo "== the editor"
cp "$icon" "$home/work.ico"
run "$prefix/bin/glyphsmith" >"$work/editor.log" 2>&1 &
editor=$!
for ((i = 0; i < 300; i++)); do
    [ -S "$runtime/glyphsmith.socket" ] && break
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/glyphsmith.socket" ]; then
    fail "the editor did not come up:"$'\n'"$(cat "$work/editor.log")"
else
    send=$prefix/bin/glyphsmith
    IFS=. read -r major minor release build_number <<<"$version"
    expect_line "<Version Major=\"$major\" Minor=\"$minor\" Release=\"$release\" Build=\"$build_number\">" \
        "$send" --send '<GetVersion>'
    # Opening an icon reads the definitions from the installed data folder.
    expect_line "<WriteKey><Icon0><Width>4" "$send" --send "<OpenSkin>$home/work.ico" '<GetKey><Icon0><Width>'
    run "$send" --send '<Shutdown>' >/dev/null 2>&1 || fail "--send <Shutdown> failed"
    status=0
    for ((i = 0; i < 200; i++)); do
        kill -0 "$editor" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$editor" 2>/dev/null; then
        fail "the editor did not end after Shutdown"
    else
        wait "$editor" || status=$?
        ((status == 0)) || fail "the editor ended with $status:"$'\n'"$(cat "$work/editor.log")"
    fi
    editor=
fi
if [ "$settings" = "$home/.config/glyphsmith/gsm.ini" ]; then
    written=$(find "$prefix" -newer "$settings" ! -type d)
    [ -z "$written" ] || fail "written into the installation: $written"
fi
grep -q '^\[GENERAL\]' "$settings" || fail "the settings file was lost"

echo "== installed desktop files"
# The file types in the desktop entry, the AppStream file and the MIME package
# are filled in from the program's tables at build time; what is installed
# must be what the tables give now.
app=org.example.tegument.Glyphsmith
make_files=$build/bin/glyphsmith-desktop-files
if ! [ -x "$make_files" ]; then
    fail "$make_files was not built"
elif ! { "$make_files" "$source/packaging/$app.desktop.in" "$work/expected.desktop" &&
    "$make_files" "$build/packaging/$app.metainfo.xml.in" "$work/expected.metainfo.xml" &&
    "$make_files" --mime-package "$work/expected-mime.xml" &&
    "$make_files" "$source/packaging/glyphsmith.thumbnailer.in" "$work/expected.thumbnailer"; }; then
    fail "glyphsmith-desktop-files failed"
else
    for pair in "applications/$app.desktop expected.desktop" "metainfo/$app.metainfo.xml expected.metainfo.xml" \
        "mime/packages/glyphsmith.xml expected-mime.xml" "thumbnailers/glyphsmith.thumbnailer expected.thumbnailer"; do
        read -r installed expected <<<"$pair"
        cmp -s "$prefix/share/$installed" "$work/$expected" ||
            fail "share/$installed is not what the program's tables give:"$'\n'"$(diff "$work/$expected" "$prefix/share/$installed")"
    done
fi
claimed=";$(sed -n 's/^MimeType=//p' "$prefix/share/applications/$app.desktop")"
for type in image/vnd.microsoft.icon image/x-win-bitmap application/x-ms-dos-executable; do
    [[ $claimed == *";$type;"* ]] || fail "the desktop entry does not claim $type"
done
# The desktop's own tool takes the MIME package, and an icon library's name
# then has a type that the desktop entry claims.
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$prefix/share/mime/packages/glyphsmith.xml" "$work/mime/packages/"
    if update-mime-database "$work/mime" 2>"$work/mime.log"; then
        library_type=$(awk -F: '$3 == "*.icl" { print $2 }' "$work/mime/globs2")
        [ -n "$library_type" ] && [[ $claimed == *";$library_type;"* ]] ||
            fail "*.icl has the type '$library_type', which the desktop entry does not claim"
    else
        fail "update-mime-database refused the MIME package: $(cat "$work/mime.log")"
    fi
else
    echo "update-mime-database not found (Debian package shared-mime-info); MIME package not checked"
fi

echo "== the thumbnailer"
thumbnailer=$prefix/share/thumbnailers/glyphsmith.thumbnailer
# desktop-file-validate knows only desktop entries; the key file's rules are
# checked here: one [Thumbnailer Entry] group first, Key=Value lines with
# keys of letters, digits and '-', no key twice, the three keys file
# managers need, and a MimeType list of type/subtype items each ended by ';'.
key_file_errors=$(awk '
    /^[ \t]*(#|$)/ { next }
    !group { if ($0 != "[Thumbnailer Entry]") print "line " NR ": expected [Thumbnailer Entry], found " $0; group = 1; next }
    /^\[/ { print "line " NR ": a second group: " $0; next }
    !/^[A-Za-z0-9-]+=/ { print "line " NR ": not a Key=Value line: " $0; next }
    { key = substr($0, 1, index($0, "=") - 1); if (seen[key]++) print "line " NR ": " key " given twice" }
    END { if (!seen["TryExec"] || !seen["Exec"] || !seen["MimeType"]) print "TryExec, Exec and MimeType are required" }
' "$thumbnailer")
[ -z "$key_file_errors" ] || fail "glyphsmith.thumbnailer: $key_file_errors"
mime_list=$(sed -n 's/^MimeType=//p' "$thumbnailer")
[[ $mime_list =~ ^([a-z0-9.+-]+/[A-Za-z0-9.+-]+;)+$ ]] || fail "glyphsmith.thumbnailer: MimeType=$mime_list is not a list of types"
for type in image/vnd.microsoft.icon image/x-win-bitmap application/x-navi-animation application/x-icl \
    image/x-icns application/x-ms-dos-executable; do
    [[ ";$mime_list" == *";$type;"* ]] || fail "the thumbnailer does not name $type"
done
try_exec=$(sed -n 's/^TryExec=//p' "$thumbnailer")
[ -x "$prefix/bin/$try_exec" ] || fail "TryExec=$try_exec is not an installed program"
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
# One file of every container kind, most made by the installed tool itself.
star=$source/data/IconOverlays/star.png
samples=$home/samples
mkdir -p "$samples"
cp "$icon" "$samples/icon.ico"
cp "$source/tests/data/icons/sample-library.icl" "$samples/library.icl"
cp "$source/tests/data/icons/nsis-stub-x86.exe" "$samples/program.exe"
run "$cli" create --cursor -o "$samples/pointer.cur" "$star" >/dev/null 2>&1 || fail "create of a cursor failed"
run "$cli" ani pack -o "$samples/busy.ani" "$samples/pointer.cur" "$samples/pointer.cur" >/dev/null 2>&1 ||
    fail "ani pack failed"
run "$cli" create -o "$samples/mac.icns" "$star" >/dev/null 2>&1 || fail "create of an .icns file failed"
# The width and height of a PNG file's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'; }
# A thumbnail keeps the icon's aspect: its longer side is the size asked for.
longer_side() { awk -Fx '{ print ($1 > $2 ? $1 : $2) }' <<<"$1"; }
for sample in "$samples"/*; do
    for size in 128 256; do
        output=$work/thumbnail-$size-$(basename "$sample").png
        # Filled in as a file manager does: each field one word, no shell.
        read -r -a words <<<"$exec_line"
        command=()
        for word in "${words[@]}"; do
            case $word in
            %s) command+=("$size") ;;
            %i) command+=("$sample") ;;
            %o) command+=("$output") ;;
            *) command+=("$word") ;;
            esac
        done
        if ! out=$(run env PATH="$prefix/bin:/usr/bin:/bin" "${command[@]}" 2>&1); then
            fail "thumbnailer on $(basename "$sample") at $size: $out"
        elif [ "$(longer_side "$(png_size "$output")")" != "$size" ]; then
            fail "thumbnailer on $(basename "$sample") at $size made a $(png_size "$output") picture"
        fi
    done
done

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.example.tegument.Glyphsmith.desktop" ||
        fail "desktop-file-validate"
else
    echo "desktop-file-validate not found (Debian package desktop-file-utils); desktop entry not checked"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.example.tegument.Glyphsmith.metainfo.xml" ||
        fail "appstreamcli validate"
else
    echo "appstreamcli not found (Debian package appstream); metainfo file not checked"
fi
if command -v groff >/dev/null; then
    for page in glyphsmith glyphsmith-cli; do
        warnings=$(gzip -dc "$prefix/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "$page.1: $warnings"
    done
else
    echo "groff not found; manual pages not checked"
fi

if ((failures)); then
    echo "install test: $failures failures" >&2
    exit 1
fi
echo "install test: passed"
