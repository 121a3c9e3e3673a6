#!/usr/bin/env bash
# What the run journal costs a run: the program on the console (--once --no-window) with its
# journal and without (BRISVANE_NO_JOURNAL=1), each on its own copy of a tree of BENCH_FILES
# files, after 1% of the files changed and 1% were deleted (clearing at 0 days), BENCH_REPS
# rounds, the two in turns first. Prints each round's wall and CPU times and the medians.
#   bench/journal.sh [BUILD_DIR]     (default: the build folder beside bench/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
files=${BENCH_FILES:-50000}
reps=${BENCH_REPS:-8}
# Below the build tree: the default masks exclude every path with a part named tmp or temp.
area=$build/bench-area-journal
rm -rf "$area"
mkdir -p "$area/work"
export XDG_STATE_HOME=$area/state
python3 "$here/make_tree.py" build "$area/src" "$files" "$((files / 10))" 8192 0 1 >/dev/null
cp -a "$area/src" "$area/dest-on"
cp -a "$area/src" "$area/dest-off"
for ((round = 1; round <= reps; ++round)); do
    python3 "$here/make_tree.py" change "$area/src" 1 "$((100 + round))" >/dev/null
    order="on off"
    [ $((round % 2)) = 0 ] && order="off on"
    for mode in $order; do
        bash "$here/write_task.sh" "$area/work" "$area/src" "$area/dest-$mode" --clear 0
        journal=()
        [ "$mode" = off ] && journal=(BRISVANE_NO_JOURNAL=1)
        sync
        /usr/bin/time -f "$round $mode %e %U %S" -a -o "$area/times.txt" \
            env -C "$area/work" "${journal[@]}" "$build/brisvane" --once --no-window >/dev/null
    done
done
for mode in on off; do
    diff -r "$area/src" "$area/dest-$mode" >/dev/null || { echo "the backup with the journal $mode differs" >&2; exit 1; }
done
awk '{printf "round %s journal %-3s wall %5.2f s  CPU %5.2f s\n", $1, $2, $3, $4 + $5}' "$area/times.txt"
median() { awk -v m="$1" -v c="$2" '$2 == m {print (c == 3 ? $3 : $4 + $5)}' "$area/times.txt" | sort -n |
    awk '{a[NR] = $1} END {print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
echo "medians over $reps rounds, $files files, 1% changed and 1% deleted:" \
    "wall on $(median on 3) s, off $(median off 3) s; CPU on $(median on 4) s, off $(median off 4) s;" \
    "$(($(wc -l <"$area/state/brisvane/journal.log") / reps)) journal lines a run"
"$build/bench/journal_bench" "$area/journal-bench.log" 50000 8
rm -rf "$area"
