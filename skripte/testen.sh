#!/usr/bin/env bash
# Builds everything and runs every test: core, widgets (offscreen) and real windows under Xvfb.
# An argument picks the preset: release (default), debug, asan-ubsan, tsan or faeden.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
skripte/einrichten.sh .ci/pakete-windows.txt
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
