#!/usr/bin/env bash
# Builds Zintra into build/run and starts the demo window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure_packages.sh
ensure_packages

cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINTRA_TESTS=OFF -DZINTRA_BENCH=OFF
cmake --build build/run --target zintra
exec build/run/desktop/zintra "$@"
