#!/usr/bin/env bash
# Installs what is missing, builds the web game (WebAssembly + WebGL2) and serves it on
# 127.0.0.1, printing the address. --build-only: build and stop. JETWASH_WEB_PORT picks the port
# (default 8080; 0 takes any free one).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    -h|--help) sed -n 2,4p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option \"$arg\" (only --build-only)" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target jetwash
out=build/web/app/web
echo "web.sh: built $out/jetwash.html (+ .js, .wasm, .data, the manifest, icons, sw.js and .gz copies)"
if [ "$build_only" -eq 1 ]; then
  exit 0
fi
exec node tests/web/serve.js "$out" "${JETWASH_WEB_PORT:-8080}"
