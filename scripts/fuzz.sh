#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from its seed corpus.
#
#   scripts/fuzz.sh                 open-ended: each target for FUZZ_SECONDS
#                                   (default 60) with a new seed every run
#   scripts/fuzz.sh --regression    the corpus and a fixed number of inputs
#                                   from a fixed seed: the same run every time,
#                                   for the test command
#
# A crash fails the run and leaves its input in build-fuzz/ to turn into a
# regression case. New inputs found go to a scratch folder, never into the
# corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  "") limit=(-max_total_time="${FUZZ_SECONDS:-60}") ;;
  --regression) limit=(-seed=1 -runs="${FUZZ_RUNS:-20000}") ;;
  *) echo "usage: scripts/fuzz.sh [--regression]" >&2; exit 2 ;;
esac

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOMAR_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)"

for target in replay link command_line; do
  work=$(mktemp -d)
  echo "fuzz: ${target}, ${limit[*]}"
  status=0
  build-fuzz/tests/fuzz/${target}_fuzz "${limit[@]}" -print_final_stats=1 \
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
