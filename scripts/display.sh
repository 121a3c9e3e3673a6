#!/usr/bin/env bash
# Sourced by the other scripts: starts a virtual display with a window manager (openbox)
# and a notification area (trayer), and stops them again with stop_test_display.
# Sets DISPLAY, and HOME/XDG_* to a private folder so nothing writes into the real home.

start_test_display() {
  local scratch="$1"
  mkdir -p "$scratch/home" "$scratch/config" "$scratch/cache" "$scratch/data" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
  export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  # -noreset: without it Xvfb resets when its last client leaves, and a client that connects
  # just then (openbox after the readiness check) is refused.
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
  TEST_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$scratch/xvfb.log"; return 1; }

  openbox >"$scratch/openbox.log" 2>&1 &
  TEST_OPENBOX_PID=$!
  for i in $(seq 1 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
  wmctrl -m >/dev/null 2>&1 || { echo "openbox did not start"; cat "$scratch/openbox.log"; return 1; }

  trayer --edge bottom --widthtype pixel --width 200 >"$scratch/trayer.log" 2>&1 &
  TEST_TRAYER_PID=$!
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTED >/dev/null 2>&1 && \
      xdotool search --class trayer >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "Test display $DISPLAY: Xvfb $TEST_XVFB_PID, openbox $TEST_OPENBOX_PID, trayer $TEST_TRAYER_PID"
}

stop_test_display() {
  local pid
  for pid in ${TEST_TRAYER_PID:-} ${TEST_OPENBOX_PID:-} ${TEST_XVFB_PID:-}; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in ${TEST_TRAYER_PID:-} ${TEST_OPENBOX_PID:-} ${TEST_XVFB_PID:-}; do
    wait "$pid" 2>/dev/null || true
  done
}
