#!/usr/bin/env bash
# Installs the Debian packages Jetwash needs to build, test and run (python3: the benchmark
# report; clang: the fuzzers; fonttools: the web page's cut-down fonts); skips what is already
# there. The tests that mount a small tmpfs (full disk, read-only folder) need root, which CI
# has, and nothing else.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri
  nlohmann-json3-dev libstb-dev libglm-dev libcli11-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth tzdata
  clang libclang-rt-14-dev
  emscripten chromium nodejs fonttools
  python3
)
# Callers may ask for more: the benchmark report wants Embree as the ray cast's reference.
packages+=("$@")
# npm comes with some nodejs builds (NodeSource); Debian's own nodejs needs the npm package.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver (puppeteer-core, pinned by tests/web/package-lock.json). It drives
# Debian's chromium: never let it download a browser of its own.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if [ ! -d "$web_tests/node_modules/puppeteer-core" ] || [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  echo "setup: installing the browser test's node modules"
  (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
