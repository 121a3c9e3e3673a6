#!/usr/bin/env bash
# Benchmark case: the backup folder on a network share, sshfs to an SSH server that this script
# starts on 127.0.0.1 (root, a key of its own, in a private mount namespace). The program
# without a window, rsync -a --delete to the same mount, and rsync -a --delete over ssh to the
# same server: a first backup, then a re-run with nothing changed, of the 50,000-file tree.
#   bench/share.sh [BUILD_DIR]      (run by bench/run.sh; alone it builds nothing)
#   BENCH_QUICK=1                   5,000 files, one run each
#   BENCH_REPS=N                    runs of each case (default 3, the median is reported)
# Needs root, sshfs, openssh-server, rsync and GNU time.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
if [ "${BENCH_SHARE_UNSHARED:-0}" != 1 ]; then
    exec env BENCH_SHARE_UNSHARED=1 unshare -m --propagation private bash "$0" "$build"
fi
quick=${BENCH_QUICK:-0}
files=50000
reps=${BENCH_REPS:-3}
if [ "$quick" = 1 ]; then
    files=5000
    reps=${BENCH_REPS:-1}
fi
program=$build/brisvane
area=$build/bench-share
rm -rf "$area"
mkdir -p "$area/served" "$area/mount" "$area/work" /run/sshd
results=$area/results.txt
: >"$results"

ssh-keygen -q -t ed25519 -N '' -f "$area/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$area/client_key"
cp "$area/client_key.pub" "$area/authorized_keys"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$area/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $area/host_key
AuthorizedKeysFile $area/authorized_keys
PermitRootLogin yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PidFile none
Subsystem sftp internal-sftp
CONF
/usr/sbin/sshd -D -e -f "$area/sshd_config" 2>"$area/sshd.log" &
sshd=$!
ssh_options=(-p "$port" -i "$area/client_key" -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes)
cleanup() {
    umount "$area/mount" 2>/dev/null || true
    kill "$sshd" 2>/dev/null || true
    wait "$sshd" 2>/dev/null || true
}
trap cleanup EXIT
for ((try = 0; try < 50; ++try)); do
    sshfs -o "port=$port,IdentityFile=$area/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes" \
        "root@127.0.0.1:$area/served" "$area/mount" 2>/dev/null && break
    sleep 0.2  # the server is starting
done
mountpoint -q "$area/mount" || { echo "sshfs could not mount" >&2; exit 1; }

echo "== share: building the tree of $files files (seed 1)"
python3 "$here/make_tree.py" build "$area/source" "$files" "$((files / 10))" 65536 0 1 >/dev/null

measure() {
    local label=$1
    shift
    sync
    /usr/bin/time -f "%e %U %S %M" -o "$area/time.out" "$@" >"$area/out-$label.txt" 2>&1 || {
        echo "FAILED: $label" >&2
        cat "$area/out-$label.txt" >&2
        exit 1
    }
    awk -v label="$label" '{printf "%s %s %.2f %s\n", label, $1, $2 + $3, $4}' "$area/time.out" >>"$results"
}
median() { grep "^$1 " "$results" | awk '{print $2}' | sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : 0)}'; }
run() {  # TOOL LABEL
    case $1 in
    bn)
        bash "$here/write_task.sh" "$area/work" "$area/source" "$area/mount/dest-bn"
        measure "$2" env -C "$area/work" "$program" --once --no-window
        ;;
    rsync) measure "$2" rsync -a --delete "$area/source/" "$area/mount/dest-rsync/" ;;
    rsync-ssh) measure "$2" rsync -a --delete -e "ssh ${ssh_options[*]}" "$area/source/" "root@127.0.0.1:$area/served/dest-rsync-ssh/" ;;
    esac
}

for ((round = 0; round < reps; ++round)); do
    echo "== share: round $((round + 1)) of $reps: first backup, then nothing changed"
    for tool in bn rsync rsync-ssh; do
        rm -rf "$area/served/dest-$tool"
        run "$tool" "first-$tool"
        run "$tool" "again-$tool"
    done
done
[ "$(find "$area/served/dest-bn" -type f | wc -l)" -eq "$files" ] || { echo "the program's backup is incomplete" >&2; exit 1; }

echo
echo "== share results: $files files, backup folder on sshfs over 127.0.0.1 (wall seconds, median of $reps)"
printf "%-28s %10s %10s %14s\n" "case" "program" "rsync" "rsync over ssh"
printf "%-28s %10s %10s %14s\n" "first backup" "$(median first-bn)" "$(median first-rsync)" "$(median first-rsync-ssh)"
printf "%-28s %10s %10s %14s\n" "re-run, nothing changed" "$(median again-bn)" "$(median again-rsync)" "$(median again-rsync-ssh)"
