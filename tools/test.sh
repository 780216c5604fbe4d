#!/usr/bin/env bash
# Every set-up step, then the whole test suite: packages, configure, build, ctest; then a short
# bounded run of every fuzz target (skipped without clang); then the whole suite once more in
# build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the
# test that made it. The plain run comes first, so an ordinary failure shows quickly.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
./tools/fuzz.sh 20

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTD_SANITIZE=ON >/dev/null
cmake --build build-sanitize
# The web engine's own library deletes objects by another type than it made them, and keeps memory
# until the process ends: that check is off and those leaks are suppressed (see the file).
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:new_delete_type_mismatch=0 \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt" \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
