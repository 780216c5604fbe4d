#!/usr/bin/env bash
# Builds the project, generates the sample plug-in tree once (build/sample-tree) and opens the
# application on it as a sandbox. Without a display it runs the application under a virtual one
# and leaves its screenshots in build/screenshots/run instead. Arguments are passed on to the
# application, e.g. ./tools/run.sh --page storage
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
TD_SANDBOX="$PWD/$sample" build/bin/td summary
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/Tandrel --sandbox "$sample" "$@"
fi
screenshots=build/screenshots/run
rm -rf "$screenshots"
TANDREL_SNAPSHOT="$PWD/$screenshots" xvfb-run -a build/bin/Tandrel --sandbox "$sample" "$@"
echo "No display: the application's windows are pictured in $screenshots"
ls "$screenshots"
