#!/usr/bin/env bash
# Installs what is missing, builds the web page into build-web/site/ and
# serves it at http://127.0.0.1:8080/ until Ctrl+C (KELVOMAR_WEB_PORT picks
# another port). --build-only only builds.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
case "${1:-}" in
  "") ;;
  --build-only) build_only=1 ;;
  *) echo "usage: bash scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

NODE_PATH=$(bash scripts/setup-web.sh)
export NODE_PATH
# The page is built for speed and size; emscripten's own cache stays as
# Debian ships it.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"$(nproc)"
echo "web: the page is in build-web/site/"
if [ "$build_only" -eq 1 ]; then
  exit 0
fi
exec node web/serve.mjs build-web/site "${KELVOMAR_WEB_PORT:-8080}"
