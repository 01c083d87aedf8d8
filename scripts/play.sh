#!/usr/bin/env bash
# Installs what is missing, builds in the repository, and plays. Arguments go
# to kelvomar, which runs in the caller's own folder: recordings, relative
# replay paths and F12's pictures are where the player is, not here.
# KELVOMAR_BUILD_DIR picks another build folder (default: build/ here).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVOMAR_BUILD_DIR:-$repo/build}
bash "$repo/scripts/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kelvomar
exec "$build/kelvomar" "$@"
