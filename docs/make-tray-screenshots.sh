#!/usr/bin/env bash
# Takes the README's pictures of the tray and of a notification from build/brisvane on a private
# test display inside a private D-Bus session: Xfce's panel showing Brisvane's StatusNotifierItem
# with its tooltip (tray-xfce.png), and the notification dunst shows after a run nobody watched
# (notification.png). Needs a build, xfce4-panel, xfconf, dunst, dbus-run-session and ImageMagick.
# Usage: docs/make-tray-screenshots.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/brisvane"
[ -x "$program" ] || { echo "build Brisvane first (build/brisvane)" >&2; exit 1; }
for tool in import convert xfce4-panel dunst dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
if [ -z "${BRISVANE_SHOTS_IN_SESSION:-}" ]; then
  exec env BRISVANE_SHOTS_IN_SESSION=1 dbus-run-session --config-file="$root/tests/desktop/session-bus.conf" -- "$0" "$@"
fi
xfconfd="/usr/lib/$(gcc -print-multiarch)/xfce4/xfconf/xfconfd"

source "$root/scripts/display.sh"
scratch="$(mktemp -d /var/tmp/brisvane-shots.XXXXXX)"
helpers=()
cleanup() {
  local pid
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_test_display
  rm -rf "$scratch"
}
trap cleanup EXIT
start_test_display "$scratch" >/dev/null
# Xfce's panel holds the X11 tray itself: trayer goes.
kill "$TEST_TRAYER_PID"
wait "$TEST_TRAYER_PID" 2>/dev/null || true
TEST_TRAYER_PID=""

# wait_for DESCRIPTION COMMAND...: up to 20 seconds until COMMAND succeeds.
wait_for() {
  local what="$1" i; shift
  for i in $(seq 1 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "$what did not come" >&2
  return 1
}
host_registered() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered |
    grep -q true
}
item_registered() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
    grep -q StatusNotifierItem
}
# The screen once it has stopped changing: two pictures a moment apart are the same.
settled_screen() {
  local previous="" current i
  for i in $(seq 1 50); do
    sleep 0.3
    import -window root "$scratch/screen.png"
    current="$(md5sum <"$scratch/screen.png")"
    [ "$current" = "$previous" ] && return 0
    previous="$current"
  done
}
# geometry WINDOW: prints "x y w h" of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cp "$root/tests/desktop/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"
"$xfconfd" >"$scratch/xfconfd.log" 2>&1 &
helpers+=($!)
wait_for "xfconfd" gdbus call --session -d org.xfce.Xfconf -o /org/xfce/Xfconf -m org.xfce.Xfconf.ListChannels
xfce4-panel --disable-wm-check >"$scratch/panel.log" 2>&1 &
helpers+=($!)
wait_for "the panel's tray" host_registered
dunst >"$scratch/dunst.log" 2>&1 &
helpers+=($!)
wait_for "dunst" sh -c "gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
  -m org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications | grep -q true"

# Two tasks due at start: one whose backup drive is not plugged in, one over a source folder
# that is not there. The window goes to the tray and the notification names both.
work="$scratch/work"
mkdir -p "$work"
cat >"$work/Brisvane.ini" <<INI
[global]
indexworkingfolder=0
[workingfolders/_home_ann_Documents]
path=/home/ann/Documents
indexbackupfolder=0
[workingfolders/_home_ann_Documents/backupfolders/_media_ann_Backup_Documents]
path=/media/ann/Backup/Documents
checkboxstart=1
quiet=0
[workingfolders/_home_ann_Pictures]
path=/home/ann/Pictures
indexbackupfolder=0
[workingfolders/_home_ann_Pictures/backupfolders/_srv_nas_ann_Pictures]
path=/srv/nas/ann/Pictures
checkboxstart=1
INI
(cd "$work" && exec env LANG=C.UTF-8 "$program") >"$scratch/brisvane.log" 2>&1 &
program_pid=$!
helpers+=("$program_pid")
wait_for "Brisvane's tray item" item_registered
wait_for "the notification" xdotool search --onlyvisible --class Dunst

settled_screen
read -r x y w h <<<"$(geometry "$(xdotool search --onlyvisible --class Dunst | tail -1)")"
convert "$scratch/screen.png" -crop "$((w + 16))x$((h + 16))+$((x - 8))+$((y - 8))" +repage -strip \
  "$root/docs/notification.png"
echo "$root/docs/notification.png"

# The tooltip of the item: the pointer rests on the icon at the panel's left end.
panel="$(xdotool search --class xfce4-panel | while read -r id; do
  read -r _ _ pw ph <<<"$(geometry "$id")"; [ "$pw" -gt 100 ] && [ "$ph" -gt 20 ] && echo "$id"; done | head -1)"
read -r x y w h <<<"$(geometry "$panel")"
xdotool mousemove "$((x + h / 2))" "$((y + h / 2))"
sleep 0.2
xdotool mousemove "$((x + h / 2 + 1))" "$((y + h / 2))"
settled_screen
top=$((y - 48))
convert "$scratch/screen.png" -crop "$((w + 80))x$((h + 56))+$((x - 40))+$top" +repage -strip \
  "$root/docs/tray-xfce.png"
echo "$root/docs/tray-xfce.png"
