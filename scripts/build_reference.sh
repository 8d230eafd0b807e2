#!/usr/bin/env bash
# Builds the game at an older commit, for side-by-side figures and pictures against today's
# build (render budgets, the look gallery). The checkout and its build are cached under
# build/reference/COMMIT, so a second call costs nothing. The last line printed is the path of
# that commit's game binary.
#   bash scripts/build_reference.sh efda095
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:?usage: build_reference.sh COMMIT}
full=$(git rev-parse --verify --quiet "$commit^{commit}") || { echo "build_reference: no commit $commit" >&2; exit 2; }
root=build/reference/$commit
binary=$root/src/build/default/app/jetwash
if [ ! -x "$binary" ]; then
  mkdir -p "$root"
  if [ ! -d "$root/src" ]; then
    git worktree prune
    git worktree add --detach --force "$root/src" "$full" >&2
  fi
  (cd "$root/src" && cmake --preset default >&2 && cmake --build --preset default -j"${JOBS:-8}" --target jetwash >&2)
fi
echo "$(cd "$(dirname "$binary")" && pwd)/jetwash"
