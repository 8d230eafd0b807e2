#!/usr/bin/env bash
# Sanitizer soak: the headless autoplay over every level, from the main menu to the last end
# screen, three times under the address, leak and undefined-behaviour sanitizers (the "asan"
# preset, seeds 1 to 3) and once under the thread sanitizer (the "tsan" preset, seed 4), the
# four side by side, with the test programs that drive the game's threads under the thread
# sanitizer beside them. Any sanitizer report, a non-zero exit or an autoplay that does not end
# every level fails the script. Not part of scripts/test.sh (about half an hour); run before a
# release.
#   bash scripts/soak.sh [extra game options ...]
# SOAK_ARGS adds game options to every run, e.g. a quick soak of a few minutes that still plays
# every level to its end screen, with coarser frames and a wider spray:
#   SOAK_ARGS="--frame-step 0.05 --spray-scale 2" bash scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${JOBS:-8}"
extra=("$@")
read -r -a pace <<<"${SOAK_ARGS:-}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(pwd)/scripts/tsan.supp"

log_dir="${SOAK_LOG_DIR:-build/soak}"
mkdir -p "$log_dir"
rm -f "$log_dir"/*.log "$log_dir"/*.result

# play <label> <binary> <seed>: one autoplay; its verdict goes to <label>.result.
play() {
  local label="$1" binary="$2" seed="$3" data log status start
  data="$(mktemp -d)"
  log="$log_dir/$label.log"
  start=$SECONDS
  if "$binary" --headless --data-dir "$data" --autoplay --levels all --seed "$seed" "${pace[@]}" "${extra[@]}" \
      >"$log" 2>&1; then status=0; else status=$?; fi
  rm -rf "$data"
  local took=$((SECONDS - start)) verdict
  if [ "$status" -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer|SUMMARY: " "$log"; then
    verdict="FAILED (exit $status) in $took s; see $log"
  elif ! grep -qE "^Autoplay: finished" "$log" || ! grep -qE "^([0-9]+) of \1 levels ended" "$log"; then
    verdict="did not end every level (exit $status) in $took s; see $log"
  else
    verdict="clean in $took s: $(grep -E 'levels ended' "$log" | tail -1); $(grep -E '^Jetwash: ran' "$log" | tail -1)"
  fi
  echo "$label, seed $seed: $verdict" >"$log_dir/$label.result"
}

# suite <binary>: a test program under the thread sanitizer. The headless autoplay skips the
# preloader, so the remote-configuration read, the advert worker and the asynchronous scene
# load only run here (their tests drive them with real threads), as do the window start's
# sound workers.
tsan_suites=(test_engine_core test_engine_prefs test_engine_audio test_game)
suite() {
  local name="$1" log status start
  log="$log_dir/tsan-$name.log"
  start=$SECONDS
  if "build/tsan/tests/$name" >"$log" 2>&1; then status=0; else status=$?; fi
  local took=$((SECONDS - start)) verdict
  if [ "$status" -ne 0 ] || grep -qE "WARNING: ThreadSanitizer|SUMMARY: " "$log"; then
    verdict="FAILED (exit $status) in $took s; see $log"
  else
    verdict="clean in $took s: $(grep -E '^\[  PASSED  \]' "$log" | tail -1)"
  fi
  echo "tsan-$name: $verdict" >"$log_dir/tsan-$name.result"
}

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs" --target jetwash
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target jetwash "${tsan_suites[@]}"
echo "soak: --autoplay --levels all ${pace[*]} ${extra[*]}"

start=$SECONDS
for seed in 1 2 3; do play "asan-$seed" build/asan/app/jetwash "$seed" & done
play "tsan" build/tsan/app/jetwash 4 &
(for name in "${tsan_suites[@]}"; do suite "$name"; done) &
wait

failed=0
for label in asan-1 asan-2 asan-3 tsan "${tsan_suites[@]/#/tsan-}"; do
  result="$(cat "$log_dir/$label.result")"
  echo "soak: $result"
  case "$result" in *": clean in "*) ;; *)
    grep -E "ERROR:|runtime error:|WARNING: ThreadSanitizer|SUMMARY:" "$log_dir/$label.log" | head -5 || true
    failed=1 ;;
  esac
done
echo "soak: wall time $((SECONDS - start)) s (the four runs side by side)"
if [ "$failed" -ne 0 ]; then
  echo "soak: sanitizer reports or unfinished runs above"
  exit 1
fi
echo "soak: 3 runs under address+leak+UB and 1 under thread sanitizer over every level, and ${#tsan_suites[@]} test programs under thread sanitizer, no report"
