#!/usr/bin/env bash
# The application's launch and responsiveness against their floor, on sample sandboxes of 5,000
# and 50,000 bundles, every run on one virtual display.
#
#   Benchmarks/launch.sh [BUILD_FOLDER] [RUNS]     (defaults: build-release, 7)
#
# Launch: from the start of the process to the first paint of the sidebar's brand list
# (TANDREL_BENCHMARK_PROBE=first-brands), beside its floor in the same round: `td summary` of the
# same tree, then a bare Qt Widgets window to its first paint (BareWindowLaunch). The floor's time
# and memory are the two programs' sums. Responsiveness: the worst lateness of a 10 ms timer on
# the main thread from the start until the start-up's sizes are all measured
# (TANDREL_BENCHMARK_PROBE=sizes), at 50,000 bundles.
#
# Every run of the application is a first launch: the sandbox's library.sqlite (with its size
# cache) is deleted before it. With WARM=1 it is kept, after one launch that fills it.
#
# The sandboxes are generated once into BUILD_FOLDER/launch-sandboxes. Wall times come from the
# shell's clock around each process, peak memory from /usr/bin/time (the process's maximum
# resident set). Build with -DCMAKE_BUILD_TYPE=Release for figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-7}
sizes=(5000 50000)
responsiveSize=50000

if [ -z "${TD_LAUNCH_DISPLAY_READY:-}" ]; then
  exec env TD_LAUNCH_DISPLAY_READY=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build" "$runs"
fi

app=$build/bin/Tandrel
td=$build/bin/td
bare=$build/Benchmarks/BareWindowLaunch
for program in "$app" "$td" "$bare" "$build/bin/tdsampletree"; do
  [ -x "$program" ] || { echo "launch.sh: $program is missing; build $build first" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
sandboxes=$PWD/$build/launch-sandboxes

sandbox() { echo "$sandboxes/$1"; }

for size in "${sizes[@]}"; do
  if [ ! -d "$(sandbox "$size")/home" ]; then
    rm -rf "$(sandbox "$size")"
    mkdir -p "$sandboxes"
    "$build/bin/tdsampletree" "$(sandbox "$size")" --bundles "$size" --seed 1 >/dev/null
  fi
done

forgetLibrary() {
  if [ -z "${WARM:-}" ]; then
    rm -f "$1"/library.sqlite "$1"/library.sqlite-wal "$1"/library.sqlite-shm
  fi
}

# Runs a command once; appends "milliseconds kilobytes" to the file $1 and its standard output to
# $scratch/output. A failed run stops the benchmark.
timed() {
  local into=$1
  shift
  local start end
  start=$(date +%s%N)
  if ! /usr/bin/time -f %M -o "$scratch/rss" "$@" >>"$scratch/output" 2>>"$scratch/errors"; then
    echo "launch.sh: failed: $*" >&2
    cat "$scratch/errors" >&2
    exit 1
  fi
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(tail -n 1 "$scratch/rss")" >>"$into"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$1"; }

report() {
  local label=$1 file=$2
  printf '  %-28s wall %8.1f ms   peak %7.1f MB\n' "$label" \
    "$(column "$file" 1 | median | awk '{ print $1 / 1000 }')" \
    "$(column "$file" 2 | median | awk '{ print $1 / 1024 }')"
}

launch() {
  local size=$1 folder
  folder=$(sandbox "$size")
  local appRuns=$scratch/app-$size summaryRuns=$scratch/summary-$size bareRuns=$scratch/bare-$size
  : >"$appRuns" && : >"$summaryRuns" && : >"$bareRuns"
  forgetLibrary "$folder"
  TANDREL_BENCHMARK_PROBE=first-brands "$app" --sandbox "$folder" >/dev/null 2>&1 # warm-up, fills a WARM cache
  TD_SANDBOX=$folder "$td" summary >/dev/null 2>&1
  "$bare" >/dev/null 2>&1
  for _ in $(seq "$runs"); do
    forgetLibrary "$folder"
    TANDREL_BENCHMARK_PROBE=first-brands timed "$appRuns" "$app" --sandbox "$folder"
    TD_SANDBOX=$folder timed "$summaryRuns" "$td" summary
    timed "$bareRuns" "$bare"
  done
  paste "$summaryRuns" "$bareRuns" | awk '{ print $1 + $3, $2 + $4 }' >"$scratch/floor-$size"
  echo "$size bundles, launch to the first painted brand list ($runs runs, medians):"
  report "application" "$appRuns"
  report "td summary" "$summaryRuns"
  report "bare window" "$bareRuns"
  report "floor (summary + window)" "$scratch/floor-$size"
  paste "$appRuns" "$scratch/floor-$size" | awk '{ print $1 / $3 }' >"$scratch/time-ratio"
  paste "$appRuns" "$scratch/floor-$size" | awk '{ print $2 / $4 }' >"$scratch/memory-ratio"
  printf '  application / floor: time %.2fx (goal 1.3x), peak memory %.2fx (goal 2x), medians of the rounds\n' \
    "$(median <"$scratch/time-ratio")" "$(median <"$scratch/memory-ratio")"
}

responsiveness() {
  local folder
  folder=$(sandbox "$responsiveSize")
  forgetLibrary "$folder"
  TANDREL_BENCHMARK_PROBE=sizes "$app" --sandbox "$folder" >/dev/null 2>&1 # warm-up, fills a WARM cache
  : >"$scratch/output"
  for _ in $(seq "$runs"); do
    forgetLibrary "$folder"
    TANDREL_BENCHMARK_PROBE=sizes timed "$scratch/sizes-runs" "$app" --sandbox "$folder"
  done
  echo "$responsiveSize bundles, worst lateness of a 10 ms timer until every size is in ($runs runs):"
  printf '  median %s ms, largest %s ms (goal under 100 ms); the start until the sizes are in: median %.0f ms\n' \
    "$(awk '{ print $2 }' "$scratch/output" | median)" "$(awk '{ print $2 }' "$scratch/output" | sort -g | tail -n 1)" \
    "$(awk '{ print $8 }' "$scratch/output" | median)"
  echo "  each run: $(awk '{ printf "%s ms at %s ms; ", $2, $4 }' "$scratch/output")"
}

if [ -n "${WARM:-}" ]; then
  echo "display $DISPLAY, build $build, warm launches (the size cache kept)"
else
  echo "display $DISPLAY, build $build, first launches (library.sqlite deleted before each run)"
fi
for size in "${sizes[@]}"; do
  launch "$size"
done
responsiveness
