#!/usr/bin/env bash
# The browser test (a ctest entry): brings the web build up to date, then drives it in Debian's
# chromium. Screenshots and figures go to build/web/web-test/. Exit 77 (ctest: skipped) only
# when this machine has no emscripten, chromium or the test's node modules.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in emcc chromium node; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "web test skipped: $tool is not installed (run scripts/setup.sh)"
    exit 77
  fi
done
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "web test skipped: tests/web/node_modules is missing (run scripts/setup.sh)"
  exit 77
fi
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
cmake --preset web >/dev/null
cmake --build --preset web -j8 --target jetwash
rm -rf build/web/web-test
exec node tests/web/web_test.js build/web/app/web build/web/web-test
