#!/usr/bin/env bash
# Builds the project and runs the inventory tool on the generated sample plug-in tree.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
echo "The td inventory tool is not built yet: this run only built the libraries and their tests."
