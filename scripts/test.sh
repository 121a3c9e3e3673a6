#!/usr/bin/env bash
# Installs what is missing, builds Brisvane and its tests twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer), starts a virtual display with a window
# manager and a notification area, and runs every test in both builds. A third build with
# ThreadSanitizer runs the unit tests (engine, runs, settings): the framework itself is not
# built for ThreadSanitizer, so the window tests stay out of it. Last, the libFuzzer harnesses
# (settings reader, group names, exclusion masks) run for about a minute each.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

jobs="$(nproc)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target unit_tests

source "$root/scripts/display.sh"
scratch="$(mktemp -d /var/tmp/brisvane-test.XXXXXX)"
trap 'stop_test_display; rm -rf "$scratch"' EXIT
start_test_display "$scratch"
# Test fixtures need a path without a part named tmp, temp or backup*, which the default
# exclusion masks would match.
export BRISVANE_TEST_SCRATCH="$root/build/test-scratch"
case "$BRISVANE_TEST_SCRATCH" in
  */tmp/*|*/temp/*|*/[Bb][Aa][Cc][Kk][Uu][Pp]*) BRISVANE_TEST_SCRATCH="/var/lib/brisvane-test-scratch" ;;
esac
mkdir -p "$BRISVANE_TEST_SCRATCH"

# Leaks inside the GUI libraries' own allocations are theirs; ours are reported.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
echo "== tests (plain build)"
ctest --test-dir "$root/build" --output-on-failure || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer build)"
ctest --test-dir "$root/build-asan" --output-on-failure || status=1
echo "== unit tests (ThreadSanitizer build)"
TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
  "$root/build-tsan/tests/unit_tests" || status=1
echo "== fuzzing (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
bash "$root/scripts/fuzz.sh" || status=1
exit $status
