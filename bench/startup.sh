#!/usr/bin/env bash
# Side by side: what a whole process of glyphsmith-cli costs before and just
# after its work, as a script that runs the tool once per file pays it.
# `glyphsmith-cli --version` against `wrestool --version`, and
# `glyphsmith-cli info ICON` against `icotool -l ICON` on a small icon of the
# tests (icoutils). hyperfine starts the programs itself, without a shell;
# each pair runs ROUNDS rounds of RUNS runs per side, taking turns, and the
# median of each side's round medians counts. Ours should be no slower.
#
#   bench/startup.sh [path/to/glyphsmith-cli]
#
# Needs hyperfine (Debian package hyperfine) and icoutils.
# Environment: ROUNDS (default 5), RUNS (default 200), WARMUP (default 20).
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/release/bin/glyphsmith-cli}
icon=$(cd "$(dirname "$0")/../tests/data/icons" && pwd)/png_colour_types.ico
rounds=${ROUNDS:-5}
runs=${RUNS:-200}
warmup=${WARMUP:-20}

for tool in hyperfine wrestool icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "startup: $tool not found (Debian packages hyperfine and icoutils); nothing measured"
        exit 0
    fi
done
if [ ! -x "$cli" ]; then
    echo "startup: $cli is not built" >&2
    exit 1
fi
case "$cli$icon" in
*[[:space:]]*)
    # hyperfine splits a command at blanks.
    echo "startup: paths with blanks are not supported: $cli, $icon" >&2
    exit 1
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/side-by-side.sh"

# A command as printed: the program and the icon by short names.
shown() {
    local command=${1/#$cli/glyphsmith-cli}
    echo "${command/$icon/ICON}"
}

printf '%-28s %10s   %-28s %10s %7s\n' "ours" "median ms" "reference" "median ms" "ratio"
status=0
while IFS='|' read -r ours reference; do
    pair=$(measure_pair "$ours" "$reference") || { echo "startup: hyperfine failed on $ours" >&2; exit 1; }
    read -r ours_ms reference_ms <<<"$pair"
    printf '%-28s %10.2f   %-28s %10.2f %7.2f\n' "$(shown "$ours")" "$ours_ms" "$(shown "$reference")" \
        "$reference_ms" "$(awk -v o="$ours_ms" -v r="$reference_ms" 'BEGIN { print o / r }')"
    if awk -v o="$ours_ms" -v r="$reference_ms" 'BEGIN { exit !(o > r) }'; then
        status=1
    fi
done <<EOF
$cli --version|wrestool --version
$cli info $icon|icotool -l $icon
EOF
echo "ICON: $icon; ratio: ours / reference (at most 1 is the goal)"
if [ "$status" -ne 0 ]; then
    echo "note: glyphsmith-cli started slower than the reference in at least one pair"
fi
