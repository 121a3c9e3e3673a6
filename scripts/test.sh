#!/usr/bin/env bash
# Installs what is missing, builds Brisvane and its tests, starts a virtual display with a
# window manager and a notification area, and runs the tests.
#
#   bash scripts/test.sh              everything: every suite in a plain build, every suite again
#                                     with AddressSanitizer and UndefinedBehaviorSanitizer, the unit
#                                     tests with ThreadSanitizer, then the libFuzzer harnesses
#   bash scripts/test.sh SUITE...     only the suites named, e.g. `unit gui`:
#       unit gui app desktop package  one suite of the plain build each (gui includes the layout
#                                     at 144 dpi); any other name of a ctest test also works
#       plain                         every suite of the plain build
#       asan                          every suite of the AddressSanitizer build
#       tsan                          the unit tests under ThreadSanitizer
#       fuzz                          the fuzzing harnesses (scripts/fuzz.sh)
# The sanitizer trees are built only when their suite is asked for. The ThreadSanitizer tree
# holds the unit tests alone: the framework itself is not built for ThreadSanitizer, so the
# window tests stay out of it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(plain asan tsan fuzz)
plain_tests=()
want_plain=0 all_plain=0 want_asan=0 want_tsan=0 want_fuzz=0
for suite in "${suites[@]}"; do
  case "$suite" in
    plain) want_plain=1; all_plain=1 ;;
    asan) want_asan=1 ;;
    tsan) want_tsan=1 ;;
    fuzz) want_fuzz=1 ;;
    gui) want_plain=1; plain_tests+=(gui_tests gui_layout_144dpi) ;;
    unit|app|desktop) want_plain=1; plain_tests+=("${suite}_tests") ;;
    -*) echo "usage: bash scripts/test.sh [unit|gui|app|desktop|package|plain|asan|tsan|fuzz]..." >&2; exit 2 ;;
    *) want_plain=1; plain_tests+=("$suite") ;;
  esac
done
[ $all_plain -eq 0 ] || plain_tests=()

bash "$root/scripts/setup.sh"
source "$root/scripts/compiler-cache.sh"
jobs="$(nproc)"

if [ $want_plain -eq 1 ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CACHE_ARGS[@]}" >/dev/null
  cmake --build "$root/build" -j"$jobs"
fi
if [ $want_asan -eq 1 ]; then
  cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_SANITIZE=ON "${CACHE_ARGS[@]}" >/dev/null
  cmake --build "$root/build-asan" -j"$jobs"
fi
if [ $want_tsan -eq 1 ]; then
  cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug "${CACHE_ARGS[@]}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
  cmake --build "$root/build-tsan" -j"$jobs" --target unit_tests
fi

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
# The runs the suites make keep their journal in the test area, not in the user's own.
export XDG_STATE_HOME="$scratch/state"

# Leaks inside the GUI libraries' own allocations are theirs; ours are reported.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The ctest arguments that pick the named suites: a whole-name pattern each.
ctest_filter=()
if [ ${#plain_tests[@]} -gt 0 ]; then
  pattern="$(printf '^%s$|' "${plain_tests[@]}")"
  ctest_filter=(-R "${pattern%|}")
fi

status=0
if [ $want_plain -eq 1 ]; then
  echo "== tests (plain build)"
  ctest --test-dir "$root/build" --output-on-failure --no-tests=error "${ctest_filter[@]}" || status=1
fi
if [ $want_asan -eq 1 ]; then
  echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer build)"
  ctest --test-dir "$root/build-asan" --output-on-failure || status=1
fi
if [ $want_tsan -eq 1 ]; then
  echo "== unit tests (ThreadSanitizer build)"
  TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
    "$root/build-tsan/tests/unit_tests" || status=1
fi
if [ $want_fuzz -eq 1 ]; then
  echo "== fuzzing (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
  bash "$root/scripts/fuzz.sh" || status=1
fi
exit $status
