#!/usr/bin/env bash
# Builds everything with warnings as errors, checks that the core's includes
# point down its layers, runs the whole suite once normally and once under
# AddressSanitizer + UndefinedBehaviorSanitizer, then builds the libFuzzer
# targets with clang and replays their seed corpora. Started as root, it
# builds as root and runs every test as an ordinary user.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure-deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Line tables are all a failure report or a profile needs, and they build in
# two thirds of the time of full debug information.
build_flags="-O2 -g1 -DNDEBUG"
export CTEST_OUTPUT_ON_FAILURE=1

echo "== build and test"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$build_flags" -DGLYPHSMITH_WERROR=ON -DGLYPHSMITH_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
echo "== layer check"
tools/check-layers.sh
echo "== tests"
tools/as-test-user.sh build/test/Testing -- ctest --test-dir build/test -j "$jobs" --timeout 600

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$build_flags" -DGLYPHSMITH_WERROR=ON -DGLYPHSMITH_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
    tools/as-test-user.sh build/asan/Testing -- ctest --test-dir build/asan -j "$jobs" --timeout 900

echo "== fuzz targets (clang, libFuzzer): replay the seed corpora"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$build_flags" -DGLYPHSMITH_WERROR=ON -DGLYPHSMITH_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs"
for fuzzer in build/fuzz/bin/*_fuzzer; do
    name=$(basename "$fuzzer" _fuzzer)
    "$fuzzer" -runs=0 "fuzz/corpus/$name" 2>&1 | tail -n 1
done
echo "== all tests passed"
