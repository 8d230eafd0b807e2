#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for a bounded time.
#   bash scripts/fuzz.sh [seconds per target, default 60] [target name ...]
# Each target starts from its checked-in corpus (fuzz/corpus/<target>); new inputs go to
# build/fuzz/corpus/<target>, crashes to build/fuzz/crashes/<target>/. Any crash fails the
# script: turn it into a regression test (see docs/testing.md) before fixing it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-8}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "${src%.cpp}")"); done
fi

failed=()
for t in "${targets[@]}"; do
  bin="build/fuzz/fuzz/$t"
  corpus="build/fuzz/corpus/$t"
  crashes="build/fuzz/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  echo "fuzz: $t for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1; then
    failed+=("$t")
    echo "fuzz: $t FAILED; see build/fuzz/$t.log and $crashes/"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$t.log" | tr '\n' ' ' || true
  echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a crash"
