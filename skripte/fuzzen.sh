#!/usr/bin/env bash
# Builds the libFuzzer targets of the core (preset fuzz) and runs their tests (label fuzz), all
# targets at once, each for the given seconds (default 60) from its seed corpus in fuzz/korpus/,
# which a run leaves as it is.
# It installs nothing: skripte/einrichten.sh skripte/pakete-fuzz.txt brings what it needs.
# What a run finds lands in build/fuzz/laeufe/<target>/funde/; the output is in ctest's log,
# build/fuzz/Testing/Temporary/LastTest.log.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-60}
if ! [[ $sekunden =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: skripte/fuzzen.sh [seconds per target]" >&2
  exit 2
fi
if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 not found; install skripte/pakete-fuzz.txt (skripte/einrichten.sh skripte/pakete-fuzz.txt)" >&2
  exit 1
fi

cmake --preset fuzz -DSPIELTAFEL_FUZZ_SEKUNDEN="$sekunden" >/dev/null
cmake --build --preset fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
status=0
ctest --preset fuzz -L fuzz -j"$(nproc)" || status=$?

# How much each target ran, from libFuzzer's final statistics in ctest's log.
awk -v sekunden="$sekunden" '
  /^[0-9]+\/[0-9]+ Test: / { test = $3 }
  /^stat::number_of_executed_units:/ { laeufe = $2 }
  /^stat::average_exec_per_sec:/ { printf "fuzz: %s: %s inputs in %s s, %s per second\n", test, laeufe, sekunden, $2 }
' build/fuzz/Testing/Temporary/LastTest.log
if [[ $status -ne 0 ]]; then
  echo "fuzz: FAILED; a failing input is in build/fuzz/laeufe/<target>/funde/"
fi
exit "$status"
