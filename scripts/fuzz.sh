#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while
# (FUZZ_SECONDS, default 60) from the seed corpus. A crash fails the run and
# leaves its input in build-fuzz/ to turn into a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOMAR_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)"

for target in replay command_line; do
  work=$(mktemp -d)
  echo "fuzz: ${target} for ${seconds} s"
  status=0
  build-fuzz/tests/fuzz/${target}_fuzz -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$work" "tests/fuzz/corpus/${target}" \
    >"build-fuzz/${target}.log" 2>&1 || status=$?
  rm -rf "$work"
  grep -E "stat::number_of_executed_units|ERROR|SUMMARY|Test unit written" \
    "build-fuzz/${target}.log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz: ${target} found a fault; see build-fuzz/${target}.log" >&2
    exit 1
  fi
done
