#!/usr/bin/env bash
# Installs what is missing, builds, and runs every check: the test suite
# plain (with the long run's memory check) and under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets over their corpus from a
# fixed seed. Ends with one line naming what ran; any failure stops it first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
ran=()  # each step that passed, for the summary line

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
ran+=("plain test suite and long-run memory check")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELVOMAR_SANITIZE=ON -DKELVOMAR_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
ran+=("sanitized test suite")

bash scripts/fuzz.sh --regression
ran+=("fuzz regression")

bash scripts/web-test.sh
ran+=("web page in Chromium")

summary=$(printf '%s, ' "${ran[@]}")
echo "test.sh: all passed: ${summary%, }"
