#!/usr/bin/env bash
# Installs what is missing, builds Brisvane and starts it in the current folder (where its
# settings file Brisvane.ini lives). Without a display it runs on a virtual one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$root/build" -DBRISVANE_TESTS=OFF "${CACHE_ARGS[@]}" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target brisvane

if [ -n "${DISPLAY:-}" ]; then
  exec "$root/build/brisvane" "$@"
fi
source "$root/scripts/display.sh"
scratch="$(mktemp -d /var/tmp/brisvane-display.XXXXXX)"
trap 'stop_test_display; rm -rf "$scratch"' EXIT
start_test_display "$scratch"
echo "Brisvane runs on the virtual display $DISPLAY (end it with Ctrl+C)."
"$root/build/brisvane" "$@"
