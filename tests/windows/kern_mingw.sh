#!/usr/bin/env bash
# Compiles the core, the Windows platform layer and the game's rules with the Windows cross compiler, warnings as errors, so a
# change that only builds on Linux is seen here. Installs nothing (see .ci/pakete-windows.txt).
set -euo pipefail
wurzel=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || { echo "kern_mingw: $compiler is missing" >&2; exit 2; }
fehler=0
anzahl=0
for quelle in "$wurzel"/spieltafel/src/*.cpp "$wurzel"/spieltafel/src/plattform/*_win32.cpp \
              "$wurzel"/spieltafel/src/plattform/umgebung.cpp "$wurzel"/zielwurf/zielwurfspiel.cpp; do
  anzahl=$((anzahl + 1))
  if ! "$compiler" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$wurzel/spieltafel/include" \
       -I"$wurzel/spieltafel/src" -I"$wurzel/spieltafel/src/plattform" "$quelle"; then
    fehler=$((fehler + 1))
  fi
done
echo "kern_mingw: $((anzahl - fehler)) passed, $fehler failed"
[[ $fehler -eq 0 ]]
