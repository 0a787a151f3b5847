#!/usr/bin/env bash
# Builds a release build of the editor and starts it: ./run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target glyphsmith glyphsmith-cli glyphsmith_data
exec build/release/bin/glyphsmith "$@"
