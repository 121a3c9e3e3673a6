#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks it with lintian, installs it with dpkg, checks what it
# installed the way a desktop and systemd read it, starts Brisvane from its menu entry, lets
# the installed program back up a small tree in once mode, and removes the package again.
# Needs root and the test display (scripts/test.sh). Ends with 77 (skipped) where it must not
# touch the machine: not root, or a brisvane package installed already.
# Usage: test-package.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root"
  exit 77
fi
# Only one package test at a time on a machine: each installs and removes the same package.
exec 9>/var/lock/brisvane-package-test.lock
flock -w 600 9 || fail "another package test holds /var/lock/brisvane-package-test.lock"
if dpkg-query -W -f='${Status}' brisvane 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: a brisvane package is installed on this machine already; not replacing it"
  exit 77
fi
[ -n "${DISPLAY:-}" ] || fail "no display: run through scripts/test.sh"

scratch="${BRISVANE_TEST_SCRATCH:-$build/test-scratch}"
mkdir -p "$scratch"
work="$(mktemp -d "$scratch/package.XXXXXX")"
installed=0
launched_pid=""
cleanup() {
  if [ -n "$launched_pid" ] && kill -0 "$launched_pid" 2>/dev/null; then kill -9 "$launched_pid" 2>/dev/null || true; fi
  if [ "$installed" = 1 ]; then run_dpkg --purge brisvane || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second until the command after it succeeds.
wait_for() {
  local tenths="$1"; shift
  local i
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Runs a checker that may exit 0 while reporting problems: any output is a failure.
expect_silent() {
  local out
  out="$("$@" 2>&1)" || fail "$* ended with status $?: $out"
  [ -z "$out" ] || fail "$* reported: $out"
}

# dpkg refuses at once while another dpkg or apt holds its lock (setup scripts of other test
# runs on this machine): try again for a while before calling that a failure.
run_dpkg() {
  local log="$work/dpkg.log" i
  for ((i = 0; i < 150; i++)); do
    dpkg "$@" >"$log" 2>&1 && return 0
    grep -q "lock" "$log" || break
    sleep 2
  done
  cat "$log" >&2
  return 1
}

echo "== building the package"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb="$(ls "$work"/deb/brisvane_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
# The dependencies come from the libraries the program links, found by dpkg-shlibdeps.
for lib in libwxgtk3.2 libwxbase3.2 libc6; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib"
done

echo "== lintian"
# Debian's own checks of the package: nothing at error or warning level. (Running as root
# makes lintian warn about that on stderr; only the findings on stdout count.)
findings="$(lintian --fail-on error,warning "$deb" 2>"$work/lintian.log")" ||
  fail "lintian reports: $findings $(cat "$work/lintian.log")"
if grep -qE '^[EW]: ' <<<"$findings"; then fail "lintian reports: $findings"; fi

echo "== installing it"
installed=1
run_dpkg -i "$deb" || fail "dpkg -i"
program=/usr/bin/brisvane
desktop=/usr/share/applications/brisvane.desktop
[ -x "$program" ] || fail "$program was not installed"
[ ! -e /etc/systemd/user/timers.target.wants/brisvane.timer ] || fail "the timer was enabled on install"

echo "== checking the installed files"
expect_silent desktop-file-validate "$desktop"
out="$(appstreamcli validate --no-net /usr/share/metainfo/org.brisvane.brisvane.metainfo.xml 2>&1)" ||
  fail "appstreamcli validate: $out"
# appstreamcli reports success in words; anything beside that line is a finding.
[ "$out" = "✔ Validation was successful." ] || fail "appstreamcli validate reported: $out"
# The user manager's checks need a runtime folder, which a root shell of CI does not have.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
expect_silent systemd-analyze --user verify /usr/lib/systemd/user/brisvane.service /usr/lib/systemd/user/brisvane.timer
# man's warnings go to stderr; the formatted page is not of interest.
out="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z /usr/share/man/man1/brisvane.1.gz 2>&1 >/dev/null)"
[ -z "$out" ] || fail "man reports problems in brisvane.1: $out"
# The version comes from one place: the package's is the manual page's.
version="$(dpkg-deb -f "$deb" Version)"
zcat /usr/share/man/man1/brisvane.1.gz | head -1 | grep -qF "\"Brisvane $version\"" ||
  fail "the manual page does not name version $version: $(zcat /usr/share/man/man1/brisvane.1.gz | head -1)"
for size in 16 22 24 32 48 64 128 256; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/brisvane.png"
  [[ "$(file -b "$icon")" == "PNG image data, $size x $size,"* ]] || fail "$icon is not a $size-pixel PNG: $(file -b "$icon")"
done

echo "== starting Brisvane from its menu entry"
# A config folder with a space in its name that does not exist yet: the entry creates the
# folder and starts Brisvane in it, whatever characters the path holds.
export XDG_CONFIG_HOME="$work/config home"
gio launch "$desktop"
# The window manager's list: id, desktop, pid, instance.class, host, title.
find_window() { wmctrl -lpx | awk '$4 ~ /^brisvane\./ { print $1, $3, $4; exit }'; }
has_window() { [ -n "$(find_window)" ]; }
wait_for 300 has_window || fail "the menu entry did not open a window"
read -r window launched_pid wm_class < <(find_window)
[ "$(readlink "/proc/$launched_pid/exe")" = "$program" ] || fail "the window is not the installed program's"
started_in="$(readlink "/proc/$launched_pid/cwd")"
[ "$started_in" = "$XDG_CONFIG_HOME/brisvane" ] || fail "Brisvane runs in '$started_in', not in '$XDG_CONFIG_HOME/brisvane'"
grep -qx "StartupWMClass=${wm_class#*.}" "$desktop" || fail "StartupWMClass does not name the window's class '${wm_class#*.}'"
wmctrl -i -c "$window"
# The launcher does not wait for Brisvane, so it may stay a zombie of whoever adopted it.
is_gone() { [ ! -e "/proc/$launched_pid" ] || grep -q '^State:[[:space:]]*Z' "/proc/$launched_pid/status" 2>/dev/null; }
wait_for 300 is_gone || fail "Brisvane did not end after a close request"
launched_pid=""
[ -f "$XDG_CONFIG_HOME/brisvane/Brisvane.ini" ] || fail "Brisvane did not keep its settings in $XDG_CONFIG_HOME/brisvane"

echo "== a once run of the installed program"
once="$work/once"
source_dir="$once/source" mirror_dir="$once/mirror"
mkdir -p "$source_dir/letters/old" "$mirror_dir"
printf 'first\n' >"$source_dir/a.txt"
printf 'second\n' >"$source_dir/letters/b.txt"
head -c 300000 /dev/urandom >"$source_dir/letters/old/c.bin"
cat >"$once/Brisvane.ini" <<EOF
[global]
indexworkingfolder=0
[workingfolders/${source_dir//\//_}]
path=$source_dir
indexbackupfolder=0
[workingfolders/${source_dir//\//_}/backupfolders/${mirror_dir//\//_}]
path=$mirror_dir
checkboxstart=1
EOF
cp "$once/Brisvane.ini" "$work/settings-before"
status=0
(cd "$once" && env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 120 "$program" --once --no-window) >"$work/once.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/once.log"; fail "the once run ended with $status, not 0"; }
diff -r "$source_dir" "$mirror_dir" || { cat "$work/once.log"; fail "the mirror does not match the source"; }
cmp -s "$once/Brisvane.ini" "$work/settings-before" || fail "the once run changed Brisvane.ini"

echo "== removing the package"
run_dpkg --purge brisvane || fail "dpkg --purge"
installed=0
[ ! -e "$program" ] || fail "$program is still there after removal"
echo "package test passed"
