#!/usr/bin/env bash
# Configures and builds the project's CMake files for Windows with MinGW-w64, without the Qt layer
# (no Qt for Windows here): the core, the Win32 platform layer and the game's rules, warnings as
# errors. It shows that the Windows branch of the build files holds together, and builds the
# screen test program of wine_test.sh with them (see CMakeLists.txt here).
set -euo pipefail
wurzel=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bau=${BUILD_DIR:-$wurzel/build/mingw}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "cmake_mingw: the cross compiler is missing" >&2; exit 2; }
# A directory configured from another source (the repository root, as this build once was) is
# configured afresh rather than refused.
if [[ -f $bau/CMakeCache.txt ]] &&
   ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$wurzel/tests/windows" "$bau/CMakeCache.txt"; then
  rm -rf "$bau/CMakeCache.txt" "$bau/CMakeFiles"
fi
cmake -S "$wurzel/tests/windows" -B "$bau" -DCMAKE_TOOLCHAIN_FILE="$wurzel/tests/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSPIELTAFEL_QT=OFF -DSPIELTAFEL_TESTS=OFF -DSPIELTAFEL_BENCH=OFF \
  -DSPIELTAFEL_WERROR=ON >/dev/null
cmake --build "$bau" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
for ziel in spieltafel_kern spieltafel_plattform zielwurf_spiel; do
  find "$bau" -name "lib$ziel.a" | grep -q . || { echo "cmake_mingw: 0 passed, 1 failed ($ziel not built)"; exit 1; }
done
echo "cmake_mingw: 1 passed, 0 failed"
