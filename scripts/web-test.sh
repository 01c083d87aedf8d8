#!/usr/bin/env bash
# The web page: installs what is missing (emscripten, Chromium, the tests'
# npm packages), builds the site, and runs the browser tests in Debian's
# Chromium against the native program and its icons (build/kelvomar and
# build/data/icons, built if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
NODE_PATH=$(bash scripts/setup-web.sh --browser-tests)
export NODE_PATH
bash scripts/web.sh --build-only
if [ ! -x build/kelvomar ] || [ ! -d build/data/icons/scalable ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target kelvomar kelvomar_icons
fi
cd tests/web
node --test
