#!/usr/bin/env bash
# The catching game played 15 s in a real window and recorded, ten times over, each recording
# replayed ten times without a window: every replay must end on the window's final board with the
# window's output. (The test suite plays two recordings and replays each five times.) Five test
# processes run side by side, each with X servers of its own; an argument picks the preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
cmake --build --preset "$preset" -j8 --target e2e_tests fangen
tests=build/$preset/tests/e2e/e2e_tests
protokolle=$(mktemp -d)
laeufe=()
for n in 1 2 3 4 5; do
  SPIELTAFEL_TEST_WIEDERGABEN=10 "$tests" --gtest_filter='ZweiAufnahmen/Wiedergabe.*' \
    >"$protokolle/$n.txt" 2>&1 &
  laeufe+=($!)
  # X servers started at the same moment may pick the same display number; the one that loses
  # can take the winner's socket with it.
  sleep 3
done
fehler=0
for n in 1 2 3 4 5; do
  if ! wait "${laeufe[$((n - 1))]}"; then
    fehler=1
    cat "$protokolle/$n.txt"
  fi
done
gut=$(cat "$protokolle"/*.txt | grep -c '^\[       OK \] ZweiAufnahmen' || true)
echo "$gut of 10 recordings replayed ten times each to the window's final board and output"
rm -rf "$protokolle"
exit $fehler
