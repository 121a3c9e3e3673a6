#!/usr/bin/env bash
# Takes the README's pictures of the main window from build/brisvane on a private test display:
# a configured window (window-en.png, window-zh.png) and the first start without Brisvane.ini
# (window-empty-en.png, window-empty-zh.png). Needs a build and ImageMagick's import and
# convert (Debian: imagemagick). Usage: docs/make-screenshots.sh [extra environment, e.g.
# GDK_DPI_SCALE=1.5 to look at the window with larger fonts; the pictures then go to
# build/screenshots instead of docs/].
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/brisvane"
[ -x "$program" ] || { echo "build Brisvane first (build/brisvane)" >&2; exit 1; }
command -v import >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
out="$root/docs"
[ $# -eq 0 ] || out="$root/build/screenshots"
mkdir -p "$out"

source "$root/scripts/display.sh"
scratch="$(mktemp -d /var/tmp/brisvane-shots.XXXXXX)"
trap 'stop_test_display; rm -rf "$scratch"' EXIT
start_test_display "$scratch" >/dev/null

# Ann's settings: one source with two backup folders, the first one selected, with a few
# options on and the summary of its last run.
write_settings() {
  local summary="$1"
  cat <<INI
[global]
indexworkingfolder=0
[workingfolders/_home_ann_Documents]
path=/home/ann/Documents
indexbackupfolder=0
[workingfolders/_home_ann_Documents/backupfolders/_media_ann_Backup_Documents]
path=/media/ann/Backup/Documents
checkboxexit=1
checkboxevery=1
textctrlevery=60
checkboxexclude=1
quiet=1
statustext=$summary
[workingfolders/_home_ann_Documents/backupfolders/_mnt_nas_ann_Documents]
path=/mnt/nas/ann/Documents
INI
}

# shot NAME LANG SUMMARY [ENV...]: starts Brisvane in a fresh folder (with Ann's settings when
# SUMMARY is not empty), waits for its window and saves the window with its frame.
shot() {
  local name="$1" lang="$2" summary="$3"; shift 3
  local dir="$scratch/$name"
  mkdir -p "$dir"
  [ -z "$summary" ] || write_settings "$summary" >"$dir/Brisvane.ini"
  (cd "$dir" && exec env LANG="$lang" "$@" "$program") >"$dir.log" 2>&1 &
  local pid=$! window="" i
  for i in $(seq 1 100); do
    window="$(wmctrl -lpx | awk -v pid="$pid" '$3 == pid && $4 ~ /^brisvane\./ { print $1; exit }')"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window for $name" >&2; cat "$dir.log" >&2; kill "$pid"; return 1; }
  xdotool windowmove --sync "$window" 40 40
  # Let the window finish drawing: wait until two pictures a moment apart are the same.
  local previous="" current
  for i in $(seq 1 50); do
    sleep 0.2
    import -window root "$scratch/screen.png"
    current="$(md5sum <"$scratch/screen.png")"
    [ "$current" = "$previous" ] && break
    previous="$current"
  done
  local extents x y w h
  extents="$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  read -r left right top bottom <<<"$extents"
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "x="$4} /Absolute upper-left Y/ {print "y="$4} /Width:/ {print "w="$2} /Height:/ {print "h="$2}')"
  convert "$scratch/screen.png" -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage \
    -strip "$out/$name.png"
  echo "$out/$name.png"
  kill "$pid"
  wait "$pid" || true
}

shot window-en C.UTF-8 "12 copied, 0 deleted, 0 errors.2026-03-01 09:30:00" "$@"
shot window-zh zh_CN.UTF-8 "复制12 删除0 出错0 2026-03-01 09:30:00" "$@"
shot window-empty-en C.UTF-8 "" "$@"
shot window-empty-zh zh_CN.UTF-8 "" "$@"
