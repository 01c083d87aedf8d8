#!/usr/bin/env bash
# Installs what the web page needs, and only what is missing: Debian's
# emscripten and Node.js to build it; with --browser-tests also Debian's
# Chromium and the tests' npm packages (playwright-core, never a browser of
# its own). Safe to run every time. Prints the NODE_PATH that Debian's
# emscripten needs to find its Node modules, for the caller to export.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten)
if [ "${1:-}" = "--browser-tests" ]; then
  packages+=(chromium)
fi

source scripts/apt-install.sh
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# Node.js and npm by command: a machine may have them from another package
# of Node.js than Debian's, which Debian's npm would conflict with.
if ! command -v node >/dev/null; then
  missing+=(nodejs)
fi
if [ "${1:-}" = "--browser-tests" ] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
install_packages "${missing[@]}"

if [ "${1:-}" = "--browser-tests" ] && [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "setup: npm ci in tests/web" >&2
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi

# Debian installs Node modules (acorn, which emscripten's optimiser needs)
# outside Node's own search path.
for folder in /usr/share/nodejs /usr/lib/nodejs; do
  if [ -d "$folder/acorn" ]; then
    echo "$folder"
    exit 0
  fi
done
echo "setup: no folder of Debian's Node modules with acorn found" >&2
exit 1
