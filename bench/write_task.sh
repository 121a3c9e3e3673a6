#!/usr/bin/env bash
# Writes the settings file of one backup task for a scheduled-job style run of the program:
#   write_task.sh WORKDIR SOURCE BACKUP [--clear DAYS]
# leaves WORKDIR/Brisvane.ini with the one task (due at start, default exclusion list), so that
# `brisvane --once` started in WORKDIR runs it. Kept apart from the run itself, so that a
# measurement of the program does not include this script's own start-up.
set -euo pipefail
work=$1 source=$2 backup=$3
shift 3
clear=0 days=30
if [ "${1:-}" = "--clear" ]; then
    clear=1 days=$2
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
