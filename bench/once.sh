#!/usr/bin/env bash
# Runs one backup task through the real program, as a user's scheduled job would:
#   once.sh BRISVANE WORKDIR SOURCE BACKUP [--clear DAYS] [--no-window]
# writes WORKDIR/Brisvane.ini with the one task (due at start, default exclusion list) and runs
# `brisvane --once` there (with `--no-window`: on the console, no window even with a display).
# Once mode ends with status 0 when every task went well.
set -uo pipefail
program=$1 work=$2 source=$3 backup=$4
shift 4
clear=0 days=30 window=()
if [ "${1:-}" = "--clear" ]; then
    clear=1 days=$2
    shift 2
fi
if [ "${1:-}" = "--no-window" ]; then
    window=(--no-window)
fi
mkdir -p "$work"
cat >"$work/Brisvane.ini" <<INI
[workingfolders/bench]
path=$source
[workingfolders/bench/backupfolders/b0]
path=$backup
checkboxstart=1
checkboxclear=$clear
textctrlclear=$days
INI
cd "$work"
"$program" --once "${window[@]}"
status=$?
[ "$status" -eq 0 ] || { echo "brisvane --once ended with $status" >&2; exit 1; }
