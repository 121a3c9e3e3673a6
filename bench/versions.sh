#!/usr/bin/env bash
# What keeping versions costs: the engine alone (bench/engine_bench) on the 1%-changed case
# (1% of the files rewritten, 1% deleted, clearing at 0 days), once with kept versions off
# and once on (30 days), on two backups of the same tree, the tools in turn each round.
#   bench/versions.sh [BUILD_DIR]   (default: the build folder beside bench/)
#   BENCH_FILES=N                   files in the tree (default 50000)
#   BENCH_REPS=N                    rounds (default 5; the median is reported)
# Prints the median wall and CPU seconds of each and their ratio (versions on over off).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
files=${BENCH_FILES:-50000}
reps=${BENCH_REPS:-5}
# Below the build tree: the default masks exclude every path with a part named tmp or temp.
area=$build/bench-versions
bench=$build/bench/engine_bench

cmake -S "$here/.." -B "$build" >/dev/null
cmake --build "$build" -j2 --target engine_bench >/dev/null
rm -rf "$area"
mkdir -p "$area"
python3 "$here/make_tree.py" build "$area/source" "$files" "$((files / 10))" 8192 0 1 >/dev/null
cp -a "$area/source" "$area/dest-off"
cp -a "$area/source" "$area/dest-on"

results=$area/results.txt
: >"$results"
measure() {  # LABEL COMMAND...: appends "LABEL wall cpu"
    local label=$1
    shift
    sync
    /usr/bin/time -f "%e %U %S" -o "$area/time.out" "$@" >"$area/out-$label.txt"
    awk -v label="$label" '{printf "%s %s %.2f\n", label, $1, $2 + $3}' "$area/time.out" >>"$results"
}
median() { grep "^$1 " "$results" | awk -v c="$2" '{print $c}' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for ((round = 0; round < reps; ++round)); do
    python3 "$here/make_tree.py" change "$area/source" 1 "$((100 + round))" >/dev/null
    if ((round % 2 == 0)); then order=(off on); else order=(on off); fi
    for mode in "${order[@]}"; do
        if [ "$mode" = on ]; then
            measure on "$bench" "$area/source" "$area/dest-on" --clear 0 --versions 30
        else
            measure off "$bench" "$area/source" "$area/dest-off" --clear 0
        fi
    done
    # Both mirror the source; the versions hold what the rounds replaced or cleared.
    diff -r "$area/source" "$area/dest-off" >/dev/null
    diff -r -x .brisvane-versions "$area/source" "$area/dest-on" >/dev/null
done
kept=$(find "$area/dest-on/.brisvane-versions" -type f | wc -l)
echo "$files files, 1% changed and 1% deleted per round, clearing at 0 days; median of $reps rounds"
printf "%-14s %8s %8s\n" "" "wall s" "CPU s"
for mode in off on; do
    printf "%-14s %8s %8s\n" "versions $mode" "$(median $mode 2)" "$(median $mode 3)"
done
printf "%-14s %8s %8s\n" "on / off" \
    "$(awk -v a="$(median on 2)" -v b="$(median off 2)" 'BEGIN {printf "%.2f", b > 0 ? a / b : 0}')" \
    "$(awk -v a="$(median on 3)" -v b="$(median off 3)" 'BEGIN {printf "%.2f", b > 0 ? a / b : 0}')"
echo "files kept as versions after $reps rounds: $kept"
rm -rf "$area"
