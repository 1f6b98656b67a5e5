#!/usr/bin/env bash
# Builds the library, the game and the examples for 64-bit Windows with MinGW-w64 and Qt 6 for
# MinGW (the preset windows), and packs build/windows/spieltafel-<version>-windows-x64.zip: the
# programs with every DLL they need beside them, and the library for a student's own game.
#
# The Qt comes from SPIELTAFEL_QT_MINGW (its prefix) if set, otherwise from the archive
# qt6-mingw-6.4.2.tar.xz in ../shared/qt6-mingw beside the checkout (or the folder that
# SPIELTAFEL_QT_MINGW_ARCHIV names), which is checked against its SHA256SUMS and unpacked into
# build/qt6-mingw-6.4.2 once; without the archive, a Qt already there is taken, such as the one
# skripte/qt-mingw.sh builds.
#
# Exit status 77 (and one line) when there is no Qt for MinGW at hand, 0 when the zip is packed.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
qt_name=qt6-mingw-6.4.2
skripte/einrichten.sh .ci/pakete-windows.txt

if [[ -n ${SPIELTAFEL_QT_MINGW:-} ]]; then
  if [[ ! -f $SPIELTAFEL_QT_MINGW/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
    echo "windows.sh: SPIELTAFEL_QT_MINGW=$SPIELTAFEL_QT_MINGW is no Qt prefix (no lib/cmake/Qt6/qt.toolchain.cmake)" >&2
    exit 2
  fi
  qt=$(cd "$SPIELTAFEL_QT_MINGW" && pwd)
else
  archiv_ordner=${SPIELTAFEL_QT_MINGW_ARCHIV:-$wurzel/../shared/qt6-mingw}
  archiv=$archiv_ordner/$qt_name.tar.xz
  qt=$wurzel/build/$qt_name
  if [[ -f $archiv ]]; then
    summe=$(cd "$archiv_ordner" && grep -F " $qt_name.tar.xz" SHA256SUMS) || {
      echo "windows.sh: $archiv_ordner/SHA256SUMS has no line for $qt_name.tar.xz" >&2
      exit 1
    }
    # Unpacked once per archive: the stamp holds the sum of the archive it came from.
    if [[ ! -f $qt/.spieltafel-sha256 || $(cat "$qt/.spieltafel-sha256") != "$summe" ]]; then
      (cd "$archiv_ordner" && sha256sum --quiet -c <(echo "$summe")) || {
        echo "windows.sh: $archiv does not match its SHA256SUMS" >&2
        exit 1
      }
      rm -rf "$qt" "$qt.neu"
      mkdir -p "$qt.neu"
      tar -C "$qt.neu" -xJf "$archiv"
      mv "$qt.neu/$qt_name" "$qt"
      rmdir "$qt.neu"
      echo "$summe" >"$qt/.spieltafel-sha256"
    fi
  elif [[ ! -f $qt/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
    # Neither the archive nor a Qt that skripte/qt-mingw.sh built into build/.
    echo "windows.sh: no Qt for MinGW-w64 (neither SPIELTAFEL_QT_MINGW nor $archiv), so no Windows build and no Windows tests; skripte/qt-mingw.sh builds that Qt" >&2
    exit 77
  fi
fi

export SPIELTAFEL_QT_MINGW=$qt
# A build configured with another Qt is configured afresh: CMake keeps the first Qt's paths.
if [[ -f build/windows/CMakeCache.txt ]] && ! grep -qxF "SPIELTAFEL_QT_MINGW:PATH=$qt" build/windows/CMakeCache.txt; then
  rm -rf build/windows/CMakeCache.txt build/windows/CMakeFiles
fi
cmake --preset windows >/dev/null
cmake --build --preset windows -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f build/windows/spieltafel-*-windows-x64.zip
(cd build/windows && cpack -G ZIP -C Release >/dev/null)
ls build/windows/spieltafel-*-windows-x64.zip
