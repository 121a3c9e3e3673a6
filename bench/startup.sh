#!/usr/bin/env bash
# Start-up times of the program: `--version`, `--once --no-window` with nothing due, and the
# window from start until it is shown (closed again with SIGTERM after each run). Each is run
# BENCH_REPS times (default 20); the median and the slowest are printed in milliseconds.
#   bench/startup.sh [BUILD_DIR]     (default: the build folder beside bench/)
# The window needs a display: without DISPLAY set, the script starts a virtual one
# (scripts/display.sh). Needs xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
program=$build/brisvane
reps=${BENCH_REPS:-20}
area=$(mktemp -d "$build/startup-bench.XXXX")
started_display=0
cleanup() {
  [ $started_display -eq 1 ] && stop_test_display
  rm -rf "$area"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  source "$here//../scripts/display.sh"
  start_test_display "$area/display" >/dev/null
  started_display=1
fi
export HOME=$area/home XDG_RUNTIME_DIR=$area/run XDG_CONFIG_HOME=$area/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$area/work" "$area/src"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# One task, due neither at start nor in once mode: nothing runs.
cat >"$area/work/Brisvane.ini" <<INI
[workingfolders/bench]
path=$area/src
[workingfolders/bench/backupfolders/b0]
path=$area/out
checkboxstart=0
INI
cd "$area/work"

now_ns() { date +%s%N; }

# Prints "median slowest" of the numbers (milliseconds) on standard input.
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms, slowest %d ms\n", v[int((NR + 1) / 2)], v[NR] }'; }

time_command() {
  for _ in $(seq "$reps"); do
    local start end
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    end=$(now_ns)
    echo $(((end - start) / 1000000))
  done | summary
}

worker_of() {
  local child
  child=$(pgrep -P "$1" | head -1)
  echo "${child:-$1}"
}

time_window() {
  for _ in $(seq "$reps"); do
    local start end pid
    start=$(now_ns)
    "$program" >/dev/null 2>&1 &
    pid=$!
    # The window belongs to the program's working process, the started one's child.
    until xdotool search --all --onlyvisible --pid "$(worker_of "$pid")" --name "Brisvane" >/dev/null 2>&1; do
      sleep 0.01
    done
    end=$(now_ns)
    kill -TERM "$pid"
    wait "$pid" || true
    echo $(((end - start) / 1000000))
  done | summary
}

echo "--version:                 $(time_command "$program" --version)"
echo "--once --no-window, idle:  $(time_command "$program" --once --no-window)"
echo "window shown:              $(time_window)"
