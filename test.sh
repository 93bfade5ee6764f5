#!/usr/bin/env bash
# Builds Zintra with AddressSanitizer and UndefinedBehaviorSanitizer into
# build/test and runs every test; with clang present, also runs each fuzz
# target over its seed corpus for a few seconds. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure_packages.sh
ensure_packages

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DZINTRA_SANITIZE=ON -DZINTRA_WERROR=ON -DZINTRA_BENCH=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZINTRA_FUZZ=ON -DZINTRA_TESTS=OFF -DZINTRA_BENCH=OFF -DZINTRA_WERROR=ON
    cmake --build build/fuzz -j "$jobs" --target zintra_fuzzers
    scripts/run_fuzzers.sh build/fuzz/fuzz "${ZINTRA_FUZZ_SECONDS:-5}"
fi
echo "All tests passed."
