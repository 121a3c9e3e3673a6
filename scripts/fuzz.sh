#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build-fuzz: only the harnesses and what they link) and runs each for a bounded time over a
# copy of its seed corpus in fuzz/corpus. A crash, a hang (no answer within 10 s) or a leak
# fails the run; the input that did it is kept and named.
# By default the run is repeatable: a fixed random seed and a fixed number of inputs per
# harness (about a minute each here), capped at FUZZ_SECONDS (90) on a slow machine, so the test
# command tries the same inputs every time. To look for new faults, run longer with a fresh
# seed: FUZZ_SEED=0 FUZZ_RUNS=-1 FUZZ_SECONDS=600 bash scripts/fuzz.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-90}"
seed="${FUZZ_SEED:-1}"
source "$root/scripts/compiler-cache.sh"

cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRISVANE_FUZZ=ON -DBRISVANE_SANITIZE=ON -DBRISVANE_TESTS=OFF "${CACHE_ARGS[@]}" >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)" --target mask_fuzz settings_fuzz group_name_fuzz

work="$(mktemp -d /var/tmp/brisvane-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A smaller quarantine for freed memory: the settings harness allocates a lot per input, and
# the default one makes every run page in fresh memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
status=0
# harness:corpus:inputs
for triple in mask_fuzz:mask:300000 settings_fuzz:settings:20000 group_name_fuzz:group_name:80000; do
  harness="${triple%%:*}"
  rest="${triple#*:}"
  corpus="${rest%%:*}"
  runs="${FUZZ_RUNS:-${rest#*:}}"
  mkdir -p "$work/$corpus" "$work/found-$corpus"
  cp "$root/fuzz/corpus/$corpus/"* "$work/$corpus/"
  echo "== fuzzing $harness: $runs inputs, seed $seed, at most ${seconds}s"
  if ! "$root/build-fuzz/fuzz/$harness" -seed="$seed" -runs="$runs" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
       -print_final_stats=1 -artifact_prefix="$work/found-$corpus/" "$work/$corpus" >"$work/$harness.log" 2>&1; then
    status=1
    tail -n 60 "$work/$harness.log"
    for found in "$work/found-$corpus/"*; do
      [ -e "$found" ] || continue
      keep="$root/build-fuzz/$(basename "$found")-$harness"
      cp "$found" "$keep"
      echo "$harness failed on the input kept in $keep (make it a regression case in the unit tests)"
    done
  else
    grep -E "stat::number_of_executed_units|Done" "$work/$harness.log" | tail -n 2
  fi
done
exit $status
