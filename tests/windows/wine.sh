#!/usr/bin/env bash
# Runs a Windows program under wine, as the Windows build's emulator runs its tests:
#
#   wine.sh [--dlls <folder>]... <program.exe> [arguments]
#
# The program finds the DLLs of the named folders and MinGW's runtime DLLs (on WINEPATH). Without
# WINEPREFIX a fresh prefix is made in a temporary folder for this one run and removed after it;
# wine's own messages are off (WINEDEBUG=-all) unless WINEDEBUG is set. The exit status is the
# program's.
set -u
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
if [[ ! -x $wine ]]; then
  echo "wine.sh: $wine is missing; install the packages in .ci/pakete-windows.txt" >&2
  exit 2
fi

ordner=()
while [[ ${1:-} == --dlls ]]; do
  ordner+=("$2")
  shift 2
done
ordner+=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
pfad=
for o in "${ordner[@]}"; do
  [[ -d $o ]] && pfad+="${pfad:+;}Z:${o//\//\\}"
done
export WINEPATH=$pfad WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [[ -z ${WINEPREFIX:-} ]]; then
  temp=$(mktemp -d)
  export WINEPREFIX=$temp/prefix
  trap '"$wineserver" -k >/dev/null 2>&1; rm -rf "$temp"' EXIT
  if ! env -u DISPLAY timeout 120 "$wine" wineboot --init >"$temp/wineboot.log" 2>&1; then
    cat "$temp/wineboot.log" >&2
    echo "wine.sh: the wine prefix could not be made" >&2
    exit 1
  fi
fi
env -u DISPLAY "$wine" "$@"
