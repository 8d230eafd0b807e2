#!/usr/bin/env bash
# Sanitizer soak: the headless autoplay three times under the address, leak and
# undefined-behaviour sanitizers (the "asan" preset) and once under the thread sanitizer (the
# "tsan" preset). Any sanitizer report, a non-zero exit or an autoplay that does not finish
# fails the script. Not part of scripts/test.sh (it takes minutes); run before a release.
#   bash scripts/soak.sh [extra game options ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${JOBS:-8}"
extra=("$@")
# The autoplay to soak: every level when the game offers it, else the sandbox level.
autoplay=(--autoplay)
if [ -x build/default/app/jetwash ] && build/default/app/jetwash --help 2>/dev/null | grep -q -- "--autoplay-levels"; then
  autoplay=(--autoplay-levels all)
fi

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

log_dir="build/soak"
mkdir -p "$log_dir"
failed=0

run() {  # run <label> <binary>
  local label="$1" binary="$2" data log
  data="$(mktemp -d)"
  log="$log_dir/$label.log"
  local start=$SECONDS
  if "$binary" --headless --data-dir "$data" "${autoplay[@]}" "${extra[@]}" >"$log" 2>&1; then status=0; else status=$?; fi
  rm -rf "$data"
  if [ "$status" -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer|SUMMARY: " "$log"; then
    echo "soak: $label FAILED (exit $status); see $log"
    grep -E "ERROR:|runtime error:|WARNING: ThreadSanitizer|SUMMARY:" "$log" | head -5 || true
    failed=1
  elif ! grep -qE "Autoplay: (finished|all levels)" "$log"; then
    echo "soak: $label did not finish its autoplay; see $log"
    failed=1
  else
    echo "soak: $label clean in $((SECONDS - start)) s: $(grep -E '^Autoplay' "$log" | tail -1)"
  fi
}

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs" --target jetwash
for i in 1 2 3; do run "asan-$i" build/asan/app/jetwash; done

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target jetwash
run "tsan" build/tsan/app/jetwash

if [ "$failed" -ne 0 ]; then
  echo "soak: sanitizer reports above"
  exit 1
fi
echo "soak: 3 runs under address+leak+UB and 1 under thread sanitizer, no report"
