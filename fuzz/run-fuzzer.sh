#!/usr/bin/env bash
# Fuzzes one parser: fuzz/run-fuzzer.sh NAME [SECONDS]. New findings land in
# build/fuzz/findings/NAME; the seed corpus is not changed.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
seconds=${2:-600}
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHSMITH_FUZZ=ON >/dev/null
cmake --build build/fuzz --target "${name}_fuzzer"
work=build/fuzz/work/$name
mkdir -p "$work" "build/fuzz/findings/$name"
exec "build/fuzz/bin/${name}_fuzzer" -max_total_time="$seconds" -artifact_prefix="build/fuzz/findings/$name/" \
    "$work" "fuzz/corpus/$name"
