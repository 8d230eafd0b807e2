#!/usr/bin/env bash
# The benchmark report: builds the benchmarks and the game, runs every program in bench/
# (Google Benchmark, JSON output), measures each level's peak memory in a window and the
# headless autoplay of every level, times the rendering and the start-up side by side with the
# build of an older commit (scripts/build_reference.sh, cached in build/reference/), and prints
# one table of every figure against its budget in the design brief, PASS or OVER (a figure that
# could not be measured says why).
#   bash scripts/bench.sh            # everything (about twenty minutes, a first reference build more)
#   bash scripts/bench.sh --render   # only the render-time and start-up rows against the older build
#   RENDER_REPS=3 RENDER_FRAMES=240  # their runs per build and level, and frames a run (the defaults)
#   bash scripts/bench.sh --quick    # smoke: each benchmark once, one level (figures not comparable)
#   BENCH_FILTER=Spray bash scripts/bench.sh   # only benchmarks whose name matches
# Raw results stay in build/bench/ (one JSON file per program, report.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh libembree-dev  # the ray cast's reference, for the benchmarks only
cmake --preset default >/dev/null
cmake --build --preset default -j"${JOBS:-8}"
exec python3 scripts/bench_report.py "$@"
