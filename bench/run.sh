#!/usr/bin/env bash
# Benchmark: the real program in once mode in its window and on the console (--no-window), its
# one task written first by bench/write_task.sh (untimed), the engine alone (bench/engine_bench,
# with its default file workers and with one), and cp -a / rsync -a on trees built from a
# fixed seed, side by side in one run, at 50,000 and 200,000 files; then a no-change run over
# 1,000,000 files (built once and kept in a cache folder), and bench/cancel_bench's cancel
# latencies; the backup folder on an sshfs share (bench/share.sh, as root); last, what kept
# versions cost on the 1%-changed case (bench/versions.sh, which also runs alone). Peak memory
# is the largest maximum RSS of each tool's runs.
# Runs of the program write their journal below the bench area (XDG_STATE_HOME); "bnj" is the
# program without a window and without its journal (BRISVANE_NO_JOURNAL=1), measured beside
# "bn" in the first backup and the 1%-changed case to show what the journal costs; and
# bench/journal_bench gives the journal's own cost per file event; bench/settings_bench what
# reading and saving a large Brisvane.ini costs beside wxFileConfig.
#   bench/run.sh [BUILD_DIR]        (default: the build folder beside bench/)
#   BENCH_QUICK=1 bench/run.sh      one small tree, one run each, no 1,000,000-file case
#   BENCH_REPS=N                    runs of each case (default 3, the median is reported)
#   BENCH_IDLE=1                    every tool at the program's idle priority (nice 19, lowest
#                                   best-effort I/O level); by default only the program lowers
#                                   its own, as it always does
#   BENCH_CACHE=DIR                 where the 1,000,000-file tree and its backups are kept
#                                   (default ~/.cache/brisvane-bench; its path must have no
#                                   part named tmp, temp or backup*)
# Needs python3, rsync and GNU time (/usr/bin/time). The window needs a display: without
# DISPLAY set, the script starts a virtual one (scripts/display.sh). Page caches cannot be
# dropped here, so every tool reads a warm source; `sync` runs before each measurement so one
# tool's pending writes do not slow the next. Each time is the median of the runs of a case.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
quick=${BENCH_QUICK:-0}
cache=$(realpath -m "${BENCH_CACHE:-$HOME/.cache/brisvane-bench}")
# Below the build tree: the default masks exclude every path with a part named tmp or temp.
area=$build/bench-area
tree=$here/make_tree.py
bench=$build/bench/engine_bench
program=$build/brisvane
empty_window=$build/bench/empty_window
side_by_side=$build/bench/side_by_side
work=$area/work
export XDG_STATE_HOME=$area/state

if [ "$quick" = 1 ]; then
    sizes=(5000)
    reps=${BENCH_REPS:-1}
else
    sizes=(50000 200000)
    reps=${BENCH_REPS:-3}
fi
idle=()
[ "${BENCH_IDLE:-0}" = 1 ] && idle=(nice -n 19 ionice -c 2 -n 7)
big_files=4        # files of 64 MiB in the first-backup case
million=1000000

cmake -S "$here/.." -B "$build" >/dev/null
make -C "$build" -j2 engine_bench cancel_bench journal_bench settings_bench brisvane empty_window side_by_side >/dev/null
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

# measure LABEL COMMAND...: runs COMMAND once after a sync; appends
# "LABEL wall_seconds cpu_seconds maxrss_kib". CPU time (user + system) is far less disturbed
# by other work on the machine than wall time.
results=$area/results.txt
: >"$results"
measure() {
    local label=$1
    shift
    sync
    /usr/bin/time -f "%e %U %S %M" -o "$area/time.out" "${idle[@]}" "$@" >"$area/out-$label.txt" 2>&1 || {
        echo "FAILED: $label" >&2
        cat "$area/out-$label.txt" >&2
        exit 1
    }
    awk -v label="$label" '{printf "%s %s %.2f %s\n", label, $1, $2 + $3, $4}' "$area/time.out" >>"$results"
}
# median LABEL [COLUMN]: the median wall time (column 2) or CPU time (column 3) of LABEL's runs.
median() { grep "^$1 " "$results" | awk -v c="${2:-2}" '{print $c}' | sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : 0)}'; }
peak() { grep "^$1" "$results" | awk '{print $4}' | sort -n | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

# run_tool TOOL LABEL SOURCE DEST [--clear DAYS]: one run of a tool that mirrors SOURCE to DEST.
#   bw: the program in its window; bn: the program without one; eng: the engine alone;
#   eng1: the engine with one file worker; rsync: rsync -a --delete; cp: cp -a (first backups);
#   bf: the program without a window and an empty window of the same toolkit beside it, the
#   least that any window adds to a run (unchanged tree, clearing off only).
run_tool() {
    local tool=$1 label=$2 from=$3 to=$4
    shift 4
    local clear=()
    [ $# -gt 0 ] && clear=("$@")
    case $tool in
    bw | bn | bnj | bf) bash "$here/write_task.sh" "$work" "$from" "$to" "${clear[@]}" ;;
    esac
    # Once mode ends with status 0 when every task went well; measure fails on any other.
    case $tool in
    bw) measure "$label" env -C "$work" "$program" --once ;;
    bn) measure "$label" env -C "$work" "$program" --once --no-window ;;
    bnj) measure "$label" env -C "$work" BRISVANE_NO_JOURNAL=1 "$program" --once --no-window ;;
    bf) measure "$label" env -C "$work" "$side_by_side" "$program" --once --no-window -- "$empty_window" ;;
    eng) measure "$label" "$bench" "$from" "$to" "${clear[@]}" ;;
    eng1) measure "$label" "$bench" "$from" "$to" "${clear[@]}" --workers 1 ;;
    rsync) measure "$label" rsync -a --delete "$from/" "$to/" ;;
    cp) measure "$label" cp -a "$from" "$to" ;;
    esac
}

# The tools in a different order each round, so none always runs first or last.
rotate() {
    local round=$1
    shift
    local tools=("$@") n=$#
    for ((i = 0; i < n; ++i)); do
        echo "${tools[$(((i + round) % n))]}"
    done
}

million_case() {
    echo "== $million files: nothing changed (tree and backups kept in $cache)"
    msrc=$cache/source-$million
    if [ ! -f "$cache/ready-$million" ]; then
        rm -rf "$cache"
        mkdir -p "$cache"
        python3 "$tree" build "$msrc" "$million" "$((million / 10))" 256 0 3
        for tool in rsync bw bn eng; do
            cp -a "$msrc" "$cache/dest-$tool"
        done
        touch "$cache/ready-$million"
    fi
    for tool in rsync bn bw eng; do
        run_tool "$tool" "m-$tool" "$msrc" "$cache/dest-$tool"
    done
}

programs=(bw bn eng eng1)
: >"$area/cancel.txt"
for files in "${sizes[@]}"; do
    folders=$((files / 10))
    # Smaller files in the larger tree keep its size on the disk reasonable.
    max_size=$((files > 50000 ? 8192 : 65536))
    echo "== $files files: building the tree (seed 1)"
    rm -rf "$src" "$area"/dest-*
    python3 "$tree" build "$src" "$files" "$folders" "$max_size" "$big_files" 1
    cp -a "$src" "$area/dest-warm" && rm -rf "$area/dest-warm"  # a VM's first writes are slower
    expected=$((files + big_files))

    echo "== $files files: (a) first backup"
    for ((round = 0; round < reps; ++round)); do
        for tool in $(rotate "$round" cp rsync "${programs[@]}" bnj); do
            rm -rf "$area/dest-a"
            run_tool "$tool" "a$files-$tool" "$src" "$area/dest-a"
            [ "$(files_in "$area/dest-a")" -eq "$expected" ] || { echo "first backup by $tool incomplete" >&2; exit 1; }
        done
    done
    rm -rf "$area/dest-a"
    for tool in rsync "${programs[@]}" bf bnj; do
        cp -a "$src" "$area/dest-$tool"
    done

    echo "== $files files: (b) nothing changed, clearing off and on (0 days)"
    for ((round = 0; round < reps; ++round)); do
        for tool in $(rotate "$round" rsync "${programs[@]}" bf); do
            run_tool "$tool" "b$files-$tool" "$src" "$area/dest-$tool"
            [ "$tool" = rsync ] || [ "$tool" = bf ] || run_tool "$tool" "bc$files-$tool" "$src" "$area/dest-$tool" --clear 0
        done
    done

    echo "== $files files: (c) 1% changed and 1% deleted, clearing at 0 days"
    for ((round = 0; round < reps; ++round)); do
        python3 "$tree" change "$src" 1 "$((100 + round))"
        for tool in $(rotate "$round" rsync "${programs[@]}" bnj); do
            if [ "$tool" = rsync ]; then
                run_tool rsync "c$files-rsync" "$src" "$area/dest-rsync"
            else
                run_tool "$tool" "c$files-$tool" "$src" "$area/dest-$tool" --clear 0
            fi
        done
    done
    for tool in "${programs[@]}" bnj; do
        diff -r "$src" "$area/dest-$tool" >/dev/null || { echo "backup by $tool differs from the source" >&2; exit 1; }
    done

    if [ "$files" = "${sizes[0]}" ]; then
        echo "== $files files: cancel latency: listing, copying a 1 GiB file, clearing"
        mkdir -p "$area/big"
        dd if=/dev/zero of="$area/big/big.bin" bs=1M count=1024 status=none
        for ((round = 0; round < reps; ++round)); do
            rm -rf "$area/cancel"
            mkdir -p "$area/cancel"
            "$build/bench/cancel_bench" "$src" "$area/big/big.bin" "$area/cancel" | tee -a "$area/cancel.txt" || true
        done
        rm -rf "$area/cancel" "$area/big"
    fi
    rm -rf "$src" "$area"/dest-*
    # The 1,000,000-file case early, so that a run cut short still has it.
    [ "$quick" = 1 ] || [ "$files" != "${sizes[0]}" ] || million_case
done

echo
echo "== results (seconds: median of $reps; memory: max RSS)"
column=2  # wall time; 3 for CPU time
row() {  # CASE PEER PREFIX TARGET
    local bw bn eng eng1 peer c=$column
    bw=$(median "$3-bw" $c) bn=$(median "$3-bn" $c) eng=$(median "$3-eng" $c) eng1=$(median "$3-eng1" $c) peer=$(median "$2" $c)
    printf "%-38s %8s %8s %8s %8s %8s | %6s %6s %6s %6s  %s\n" "$1" "$bw" "$bn" "$eng" "$eng1" "$peer" \
        "$(ratio "$bw" "$peer")" "$(ratio "$bn" "$peer")" "$(ratio "$eng" "$peer")" "$(ratio "$eng1" "$peer")" "$4"
}
for files in "${sizes[@]}"; do
    for column in 2 3; do
        echo
        printf "%-38s %8s %8s %8s %8s %8s | %6s %6s %6s %6s  %s\n" "$files files, $([ $column = 2 ] && echo wall || echo CPU) s" \
            "window" "no-win" "engine" "eng 1w" "peer" "window" "no-win" "engine" "eng 1w" "target"
        row "(a) first backup vs cp -a" "a$files-cp" "a$files" "<= 1.00"
        printf "%-38s %44s\n" "    (rsync -a first backup)" "$(median "a$files-rsync" $column)"
        row "(b) unchanged, clearing off vs rsync" "b$files-rsync" "b$files" "<= 0.40"
        row "(b) unchanged, clearing 0 d vs rsync" "b$files-rsync" "bc$files" "<= 0.50"
        row "(c) 1%/1%, clearing 0 d vs rsync" "c$files-rsync" "c$files" "<= 0.60"
        echo "    window over no-window, (b) clearing off: $(ratio "$(median "b$files-bw" $column)" "$(median "b$files-bn" $column)") (target <= 1.10)"
        echo "    journal on over off (no-window): (a) $(ratio "$(median "a$files-bn" $column)" "$(median "a$files-bnj" $column)")," \
            "(c) $(ratio "$(median "c$files-bn" $column)" "$(median "c$files-bnj" $column)") (on $(median "c$files-bn" $column) s, off $(median "c$files-bnj" $column) s)"
        echo "    no-window with an empty window beside it, over no-window: $(ratio "$(median "b$files-bf" $column)" "$(median "b$files-bn" $column)") (the least any window adds)"
    done
done
if [ "$quick" != 1 ]; then
    for column in 2 3; do
        echo
        printf "%-38s %8s %8s %8s %8s | %6s %6s %6s\n" "$million files unchanged, $([ $column = 2 ] && echo wall || echo CPU) s" \
            "window" "no-win" "engine" "rsync" "window" "no-win" "engine"
        bw=$(median m-bw $column) bn=$(median m-bn $column) eng=$(median m-eng $column) rs=$(median m-rsync $column)
        printf "%-38s %8s %8s %8s %8s | %6s %6s %6s\n" "(one run each)" "$bw" "$bn" "$eng" "$rs" \
            "$(ratio "$bw" "$rs")" "$(ratio "$bn" "$rs")" "$(ratio "$eng" "$rs")"
    done
fi
echo
"$build/bench/journal_bench" "$area/journal-bench.log"
rm -f "$area/journal-bench.log"*
echo
"$build/bench/settings_bench"
cancel_worst() { grep -o "$1=[0-9.-]*" "$area/cancel.txt" | cut -d= -f2 | sort -n | tail -1; }
echo
echo "cancel latency, worst of $reps (ms, target <= 500): listing $(cancel_worst listing)," \
    "copying $(cancel_worst copying), clearing $(cancel_worst clearing)"

echo
echo "peak memory (max RSS in KiB over every run of a tool at that size)"
printf "%-10s %10s %10s %10s %10s %10s %10s\n" "files" "window" "no-win" "engine" "eng 1w" "rsync" "cp"
for files in "${sizes[@]}"; do
    printf "%-10s %10s %10s %10s %10s %10s %10s\n" "$files" "$(peak "[abc]*$files-bw ")" "$(peak "[abc]*$files-bn ")" \
        "$(peak "[abc]*$files-eng ")" "$(peak "[abc]*$files-eng1 ")" "$(peak "[abc]*$files-rsync ")" "$(peak "a$files-cp ")"
done
if [ "$quick" != 1 ]; then
    printf "%-10s %10s %10s %10s %10s %10s %10s\n" "$million" "$(peak "m-bw ")" "$(peak "m-bn ")" "$(peak "m-eng ")" "-" \
        "$(peak "m-rsync ")" "-"
    per_file() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN {printf "%.1f", (b - a) * 1024 / n}'; }
    small=${sizes[0]}
    echo "bytes per listed file (slope $small -> $million, no-change runs):" \
        "window $(per_file "$(peak "b$small-bw ")" "$(peak "m-bw ")" $((million - small)))," \
        "no-window $(per_file "$(peak "b$small-bn ")" "$(peak "m-bn ")" $((million - small)))," \
        "engine $(per_file "$(peak "b$small-eng ")" "$(peak "m-eng ")" $((million - small)))," \
        "rsync $(per_file "$(peak "b$small-rsync ")" "$(peak "m-rsync ")" $((million - small)))"
    echo "(rsync's figure is its largest process; it runs a sender, a generator and a receiver)"
fi

echo
if [ "$(id -u)" = 0 ] && command -v sshfs >/dev/null && [ -x /usr/sbin/sshd ]; then
    bash "$here/share.sh" "$build"
else
    echo "== share case left out: it needs root, sshfs and openssh-server"
fi

echo
echo "== kept versions: the engine on the 1%-changed case, versions off and on (bench/versions.sh)"
BENCH_FILES=${sizes[0]} BENCH_REPS=$reps bash "$here/versions.sh" "$build"
