#!/usr/bin/env bash
# The benchmark report: builds the benchmarks and the game, runs every program in bench/
# (Google Benchmark, JSON output), times the game's start-up and the headless autoplay, and
# prints one table of every figure against its budget in the design brief.
#   bash scripts/bench.sh            # everything (a few minutes)
#   BENCH_FILTER=Spray bash scripts/bench.sh   # only benchmarks whose name matches
# Raw results stay in build/bench/ (one JSON file per program, report.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"${JOBS:-8}"
exec python3 scripts/bench_report.py "$@"
