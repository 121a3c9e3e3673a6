#!/usr/bin/env bash
# Benchmark: the real program (`brisvane --once` over a prepared Brisvane.ini, bench/once.sh)
# against cp -a and rsync -a on trees built from a fixed seed, side by side in one run; the
# engine alone (bench/engine_bench driving engine::Run) is measured beside it.
#   bench/run.sh [BUILD_DIR]        (default: the build folder beside bench/)
# Needs python3, rsync and GNU time (/usr/bin/time). The program needs a display: without
# DISPLAY set, the script starts a virtual one (scripts/display.sh). Page caches cannot be dropped here, so
# every tool reads a warm source; `sync` runs before each measurement so one tool's pending
# writes do not slow the next. Each time is the median of five runs for (a), three for (b) and (c).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
# Below the build tree: the default masks exclude every path with a part named tmp or temp.
area=$build/bench-area
tree=$here/make_tree.py
bench=$build/bench/engine_bench
program=$build/brisvane
# once SOURCE BACKUP [--clear DAYS]: the one task through the real program.
once=("$here/once.sh" "$program" "$area/work")

cmake -S "$here/.." -B "$build" >/dev/null
make -C "$build" -j2 engine_bench brisvane >/dev/null
rm -rf "$area"
mkdir -p "$area"
src=$area/source

if [ -z "${DISPLAY:-}" ]; then
    source "$here/../scripts/display.sh"
    display_scratch=$(mktemp -d /var/tmp/brisvane-bench-display.XXXXXX)
    trap 'stop_test_display; rm -rf "$display_scratch"' EXIT
    start_test_display "$display_scratch" >/dev/null
fi
files_in() { find "$1" -type f | wc -l; }

# measure LABEL COMMAND...: runs COMMAND once after a sync; appends "LABEL seconds maxrss_kib".
results=$area/results.txt
: >"$results"
measure() {
    local label=$1
    shift
    sync
    /usr/bin/time -f "%e %M" -o "$area/time.out" "$@" >"$area/out-$label.txt" 2>&1 || {
        echo "FAILED: $label" >&2
        cat "$area/out-$label.txt" >&2
        exit 1
    }
    echo "$label $(cat "$area/time.out")" >>"$results"
}
median() { grep "^$1 " "$results" | awk '{print $2}' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
peak() { grep "^$1 " "$results" | awk '{print $3}' | sort -n | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

echo "== building the 50,000-file tree (seed 1)"
python3 "$tree" build "$src" 50000 5000 65536 4 1

echo "== warming up (a VM's first writes into memory it has not touched yet are slower)"
for pass in 1 2; do
    cp -a "$src" "$area/dest-a" && rm -rf "$area/dest-a"
done
sync

# Each tool writes into the same place, emptied before each run, so no tool writes into
# memory that another has not warmed.
echo "== (a) first backup"
for order in "cp rsync bv eng" "rsync eng bv cp" "bv cp eng rsync" "eng bv rsync cp" "rsync cp bv eng"; do
    for tool in $order; do
        rm -rf "$area/dest-a"
        case $tool in
        cp) measure a-cp cp -a "$src" "$area/dest-a" ;;
        rsync) measure a-rsync rsync -a "$src/" "$area/dest-a/" ;;
        bv)
            measure a-bv "${once[@]}" "$src" "$area/dest-a"
            [ "$(files_in "$area/dest-a")" -eq 50004 ] || { echo "first backup incomplete" >&2; exit 1; }
            ;;
        eng)
            measure a-eng "$bench" "$src" "$area/dest-a"
            grep -q "50004 copied, 0 deleted, 0 errors" "$area/out-a-eng.txt" || { echo "first backup incomplete" >&2; exit 1; }
            ;;
        esac
    done
done
rm -rf "$area/dest-a"
rsync -a "$src/" "$area/dest-rsync/"
"${once[@]}" "$src" "$area/dest-bv"
"$bench" "$src" "$area/dest-eng" >/dev/null
sync

echo "== (b) nothing changed"
for rep in 1 2 3; do
    measure b-rsync rsync -a --delete "$src/" "$area/dest-rsync/"
    measure b-bv "${once[@]}" "$src" "$area/dest-bv"
    measure b-bv-clear "${once[@]}" "$src" "$area/dest-bv" --clear 0
    measure b-eng "$bench" "$src" "$area/dest-eng"
    measure b-eng-clear "$bench" "$src" "$area/dest-eng" --clear 0
done

echo "== (c) 1% changed and 1% deleted, clearing at 0 days"
for round in 1 2 3; do
    python3 "$tree" change "$src" 1 "$((100 + round))"
    measure c-rsync rsync -a --delete "$src/" "$area/dest-rsync/"
    measure c-bv "${once[@]}" "$src" "$area/dest-bv" --clear 0
    measure c-eng "$bench" "$src" "$area/dest-eng" --clear 0
    cat "$area/out-c-eng.txt"
done
echo "== checking that the Brisvane backups equal the source"
for dest in dest-bv dest-eng; do
    diff -r "$src" "$area/$dest" >/dev/null && echo "$dest identical" || { echo "$dest DIFFERENT" >&2; exit 1; }
done
rm -rf "$src" "$area"/dest-*

echo "== memory: first backup of small-file trees"
for files in 50000 200000; do
    python3 "$tree" build "$src" "$files" "$((files / 10))" 256 0 2
    for tool in cp rsync bv eng; do
        rm -rf "$area/dest-$tool"
        case $tool in
        cp) measure "m$files-cp" cp -a "$src" "$area/dest-cp" ;;
        rsync) measure "m$files-rsync" rsync -a "$src/" "$area/dest-rsync/" ;;
        bv) measure "m$files-bv" "${once[@]}" "$src" "$area/dest-bv" ;;
        eng) measure "m$files-eng" "$bench" "$src" "$area/dest-eng" ;;
        esac
    done
    rm -rf "$src" "$area"/dest-*
done

echo
echo "== results (seconds: median; memory: max RSS in KiB)"
printf "%-44s %10s %10s %8s %10s %8s %s\n" "case" "brisvane" "peer" "ratio" "engine" "ratio" "target"
row() { printf "%-44s %10s %10s %8s %10s %8s %s\n" "$1" "$2" "$3" "$(ratio "$2" "$3")" "$4" "$(ratio "$4" "$3")" "$5"; }
row "(a) first backup vs cp -a" "$(median a-bv)" "$(median a-cp)" "$(median a-eng)" "<= 1.10"
row "(a) first backup vs rsync -a" "$(median a-bv)" "$(median a-rsync)" "$(median a-eng)" "-"
row "(b) unchanged, clearing off vs rsync --delete" "$(median b-bv)" "$(median b-rsync)" "$(median b-eng)" "<= 0.50"
row "(b) unchanged, clearing on vs rsync --delete" "$(median b-bv-clear)" "$(median b-rsync)" "$(median b-eng-clear)" "<= 0.50"
row "(c) 1%/1% clearing 0 days vs rsync --delete" "$(median c-bv)" "$(median c-rsync)" "$(median c-eng)" "<= 0.50"
echo "(brisvane: the program in once mode, start-up and window included; engine: engine::Run alone)"
echo
printf "%-10s %12s %12s %12s %12s\n" "max RSS" "brisvane" "engine" "rsync" "cp"
for files in 50000 200000; do
    printf "%-10s %12s %12s %12s %12s\n" "$files" "$(peak "m$files-bv")" "$(peak "m$files-eng")" "$(peak "m$files-rsync")" "$(peak "m$files-cp")"
done
per_file() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (b - a) * 1024 / 150000}'; }
echo "bytes per listed file (slope 50,000 -> 200,000): brisvane $(per_file "$(peak m50000-bv)" "$(peak m200000-bv)")," \
    "engine $(per_file "$(peak m50000-eng)" "$(peak m200000-eng)")," \
    "rsync $(per_file "$(peak m50000-rsync)" "$(peak m200000-rsync)")," \
    "cp $(per_file "$(peak m50000-cp)" "$(peak m200000-cp)")"
echo "(rsync's figure is its largest process; it runs a sender, a generator and a receiver)"
