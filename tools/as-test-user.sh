#!/usr/bin/env bash
# Runs a command as an ordinary user: as root it makes (once) the system user
# "glyphsmith-test" and runs the command as that user with a home of its own,
# so that the suite meets the permissions that users meet. Started by any
# other user it runs the command as it is.
#
#   tools/as-test-user.sh WRITABLE_FOLDER -- COMMAND [ARGUMENT...]
#
# WRITABLE_FOLDER (for ctest, the build tree's Testing folder) is handed to
# the user; everything else stays as it is, so a build tree owned by root is a
# read-only application folder, as after an installation.
set -euo pipefail

writable=$1
shift
[ "${1:-}" = -- ] && shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi

user=glyphsmith-test
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$user"
fi

# The user must reach the sources and the build tree; a clone inside a
# private folder is opened for searching, nothing more.
folder=$(pwd -P)
while [ "$folder" != / ]; do
    if ! setpriv --reuid="$user" --regid="$user" --clear-groups test -x "$folder"; then
        echo "as-test-user: letting $user pass through $folder"
        chmod o+x "$folder"
    fi
    folder=$(dirname "$folder")
done

mkdir -p "$writable"
chown -R "$user:" "$writable"
home=$(mktemp -d /tmp/glyphsmith-test-home.XXXXXX)
chown "$user:" "$home"
runtime=$home/runtime
install -d -m 700 -o "$user" -g "$user" "$runtime"
trap 'rm -rf "$home"' EXIT

setpriv --reuid="$user" --regid="$user" --clear-groups \
    env HOME="$home" USER="$user" LOGNAME="$user" XDG_RUNTIME_DIR="$runtime" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" "$@"
