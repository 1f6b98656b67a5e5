#!/usr/bin/env bash
# Builds everything and runs every test: core, widgets (offscreen) and real windows under Xvfb.
# An argument picks the preset: release (default), debug, asan-ubsan, tsan or faeden.
#
# With the release preset the Windows package is built and tested too, when a Qt for MinGW is at
# hand (see skripte/windows.sh): the zip under wine on Xvfb (the tests windows_zip_*) and the core's
# and the examples' tests as Windows programs under wine (ctest --preset windows). Without that Qt
# windows.sh says so in one line and the rest runs as ever.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
skripte/einrichten.sh .ci/pakete-windows.txt
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"

windows=false
if [[ $preset == release ]]; then
  status=0
  skripte/windows.sh || status=$?
  if [[ $status -eq 0 ]]; then
    windows=true
    zip=$(ls "$PWD"/build/windows/spieltafel-*-windows-x64.zip)
    export SPIELTAFEL_WINDOWS_ZIP=$zip
    export SPIELTAFEL_QT_MINGW=${SPIELTAFEL_QT_MINGW:-$PWD/build/qt6-mingw-6.4.2}
  elif [[ $status -ne 77 ]]; then
    exit "$status"
  fi
fi

ctest --preset "$preset" -j"$(nproc)"
if $windows; then
  ctest --preset windows
fi
