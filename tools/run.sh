#!/usr/bin/env bash
# Builds the project, generates the sample plug-in tree once (build/sample-tree) and opens the
# application on it as a sandbox. Without a display it runs the application under a virtual one
# and leaves pictures of its main pages in build/screenshots/run instead. Arguments are passed on
# to the application, e.g. ./tools/run.sh --page storage
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
sample=build/sample-tree
if [ ! -d "$sample/home" ]; then
  rm -rf "$sample"
  build/bin/tdsampletree "$sample" --bundles 300 --seed 1 --demo-fixtures >/dev/null
fi
TD_SANDBOX="$PWD/$sample" build/bin/td summary
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/Tandrel --sandbox "$sample" "$@"
fi
# Without a display: a picture of each main page (or of the one the arguments ask for), each in a
# folder of its own under build/screenshots/run.
screenshots=build/screenshots/run
rm -rf "$screenshots"
picture() {
  local name=$1
  shift
  TANDREL_SNAPSHOT="$PWD/$screenshots/$name" xvfb-run -a build/bin/Tandrel --sandbox "$sample" "$@"
}
if [ $# -gt 0 ]; then
  picture asked "$@"
else
  picture plugins
  picture brand --page brand:fabfilter
  picture issues --page issues
  picture history --page history
  picture storage --page storage
  picture updates --demo updates --page updates
fi
echo "No display: the application's windows are pictured in $screenshots"
ls "$screenshots"/*
