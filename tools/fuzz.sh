#!/usr/bin/env bash
# Builds the fuzz targets of Fuzz/ with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz and
# runs them all at once for a bounded time:  ./tools/fuzz.sh [seconds per target] [target...]
# (every target when none is named). Each starts from its seed corpus in Fuzz/corpus/<target> and
# keeps what it learns in build-fuzz/corpus/<target>; an input that crashes, aborts, trips a
# sanitizer or hangs is saved in build-fuzz/findings and fails the run. Skipped without clang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTD_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzzers >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in build-fuzz/fuzz/fuzz-*; do
    targets+=("${program##*/fuzz-}")
  done
fi

mkdir -p build-fuzz/findings
pids=()
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="build-fuzz/findings/$target-")
  if [ -f "Fuzz/dictionaries/$target.dict" ]; then
    options+=(-dict="Fuzz/dictionaries/$target.dict")
  fi
  "build-fuzz/fuzz/fuzz-$target" "${options[@]}" "build-fuzz/corpus/$target" "Fuzz/corpus/$target" \
    >"build-fuzz/fuzz-$target.log" 2>&1 &
  pids+=("$!")
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  log="build-fuzz/fuzz-$target.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: ${runs:-?} inputs in ${seconds} s, nothing found"
  else
    echo "fuzz: $target: FAILED, see $log and build-fuzz/findings"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
