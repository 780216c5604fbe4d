#!/usr/bin/env bash
# Builds the project, generates the sample plug-in tree once (build/sample-tree) and runs the
# td inventory tool on it: the totals, the brands and the issues.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
sample=build/sample-tree
if [ ! -d "$sample/home" ]; then
  rm -rf "$sample"
  build/bin/tdsampletree "$sample" --bundles 300 --seed 1 >/dev/null
fi
export TD_SANDBOX="$PWD/$sample"
for command in summary brands issues; do
  echo "== td $command"
  build/bin/td "$command"
  echo
done
