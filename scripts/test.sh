#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# --quick: everything but the browser, install and window tests (the fast loop while working).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
case "${1:-}" in
  "") ;;
  --quick) preset=quick ;;
  *) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
