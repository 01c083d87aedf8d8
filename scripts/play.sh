#!/usr/bin/env bash
# Installs what is missing, builds in the repository, and plays. Arguments go
# to kelvomar, which runs in the caller's own folder: recordings, relative
# replay paths and F12's pictures are where the player is, not here.
# KELVOMAR_PLAY_BINARY plays a program already built, building nothing.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
binary=${KELVOMAR_PLAY_BINARY:-}
if [ -z "$binary" ]; then
  bash "$repo/scripts/setup.sh"
  cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$repo/build" -j"$(nproc)" --target kelvomar
  binary=$repo/build/kelvomar
fi
exec "$binary" "$@"
