#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing and
# fuzzing) needs, when any of them is missing.
set -euo pipefail

# qt6-translations-l10n: the toolkit's own texts (standard buttons, file
# dialogs) in the languages shipped with the editor. librsvg2-2 draws SVG
# pictures; it is opened at run time, so only the library itself is needed.
packages=(cmake ninja-build g++ ccache pkg-config qt6-base-dev libpng-dev libjpeg62-turbo-dev
          zlib1g-dev libzip-dev qt6-translations-l10n librsvg2-2)
# python3-gi and gir1.2-gdkpixbuf-2.0: a test opens the animated cursors
# we write with GdkPixbuf's own reader. librsvg2-bin: the SVG tests and
# bench compare with librsvg's own renderer. icnsutils and python3-pil: .icns
# files are checked against other readers and writers (and benchmarked
# against icnsutils); libgdk-pixbuf2.0-bin: the thumbnail benchmark's peer.
if [ "${1:-}" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               libmagick++-6.q16-dev imagemagick icoutils jq
               nsis-common appstream desktop-file-utils python3-gi gir1.2-gdkpixbuf-2.0
               librsvg2-bin icnsutils python3-pil libgdk-pixbuf2.0-bin)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
