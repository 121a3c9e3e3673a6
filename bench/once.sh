#!/usr/bin/env bash
# Runs one scheduled backup with the real program: writes a Brisvane.ini for one task
# (SOURCE -> BACKUP, run at start, clearing after DAYS when given) into WORKDIR and runs
# `brisvane --once` there. Succeeds when the program ends as once mode does (status 255).
#   once.sh BRISVANE WORKDIR SOURCE BACKUP [DAYS]
set -uo pipefail
program=$1 workdir=$2 source=$3 backup=$4 days=${5:-}
mkdir -p "$workdir"
{
    printf '[workingfolders/S]\npath=%s\n' "$source"
    printf '[workingfolders/S/backupfolders/B]\npath=%s\ncheckboxstart=1\n' "$backup"
    [ -n "$days" ] && printf 'checkboxclear=1\ntextctrlclear=%s\n' "$days"
} >"$workdir/Brisvane.ini"
cd "$workdir" || exit 1
"$program" --once
[ $? -eq 255 ]
