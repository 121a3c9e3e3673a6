#!/usr/bin/env bash
# Installs what building, running and testing Brisvane needs (Debian 12, run as root or
# with sudo), only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  clang libclang-rt-14-dev
  libwxgtk3.2-dev libgtk-3-dev libglib2.0-dev libx11-dev libdbusmenu-glib-dev
  libgtest-dev libgmock-dev
  xvfb xauth openbox trayer xdotool wmctrl x11-utils
  fonts-wqy-microhei
  dbus-daemon xfce4-panel xfconf haskell-status-notifier-item-utils weston
  rsync time
  exfat-fuse exfatprogs ntfs-3g fusefat dosfstools sshfs openssh-server fuse3 util-linux
  desktop-file-utils appstream systemd dpkg-dev file libglib2.0-bin man-db lintian
  shared-mime-info
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
