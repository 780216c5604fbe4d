#!/usr/bin/env bash
# Every set-up step, then the whole test suite: packages, configure, build, ctest; then a short
# bounded run of every fuzz target (skipped without clang).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
./tools/fuzz.sh 20
