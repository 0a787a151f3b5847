#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing and
# fuzzing) needs, when any of them is missing.
set -euo pipefail

# qt6-translations-l10n: the toolkit's own texts (standard buttons, file
# dialogs) in the languages shipped with the editor.
packages=(cmake ninja-build g++ ccache pkg-config qt6-base-dev libpng-dev libjpeg62-turbo-dev
          zlib1g-dev libzip-dev qt6-translations-l10n)
if [ "${1:-}" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               libmagick++-6.q16-dev imagemagick icoutils jq
               nsis-common appstream desktop-file-utils)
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
