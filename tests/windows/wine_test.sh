#!/usr/bin/env bash
# Builds the Win32 screen metrics with MinGW-w64 and checks them in wine, on three screens:
# wine's own 1024 x 768 display without X, an Xvfb screen of 1280 x 1024, and 1024 x 768 at
# 144 dpi (a display scale of 150 %).
#
# Installs nothing: it needs the packages in .ci/pakete-windows.txt. Run it from anywhere;
# BUILD_DIR (default build/wine under the repository) receives the test program.

set -u

wurzel=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bauordner=${BUILD_DIR:-$wurzel/build/wine}
compiler=x86_64-w64-mingw32-g++-posix
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

for werkzeug in "$compiler" "$wine" "$wineserver" Xvfb timeout; do
  if ! command -v "$werkzeug" >/dev/null 2>&1; then
    echo "wine_test: $werkzeug is missing; install the packages in .ci/pakete-windows.txt" >&2
    exit 2
  fi
done

temp=$(mktemp -d)
xvfb_pid=
export WINEPREFIX=$temp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

aufraeumen() {
  "$wineserver" -k >/dev/null 2>&1
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$temp"
}
trap aufraeumen EXIT

mkdir -p "$bauordner"
programm=$bauordner/bildschirm_wine.exe
echo "wine_test: building $programm"
if ! "$compiler" -std=c++20 -O2 -Wall -Wextra -Werror -static \
    -I"$wurzel/spieltafel/src" -I"$wurzel/spieltafel/src/plattform" \
    "$wurzel/tests/windows/bildschirm_wine.cpp" \
    "$wurzel/spieltafel/src/plattform/bildschirm_win32.cpp" \
    "$wurzel/spieltafel/src/plattform/umgebung_win32.cpp" \
    "$wurzel/spieltafel/src/skalierung.cpp" \
    -luser32 -lgdi32 -o "$programm"; then
  echo "wine: 0 passed, 1 failed (build)"
  exit 1
fi

bestanden=0
gescheitert=0

# fall <name> <display or empty> <device rows> <dpi> <logical rows> <scale setting>
fall() {
  local name=$1 anzeige=$2
  shift 2
  echo "--- $name"
  local umgebung=(env -u DISPLAY)
  [[ -n $anzeige ]] && umgebung=(env DISPLAY="$anzeige")
  if "${umgebung[@]}" timeout 60 "$wine" "$programm" "$@"; then
    bestanden=$((bestanden + 1))
  else
    echo "wine_test: $name failed"
    gescheitert=$((gescheitert + 1))
  fi
  # The next case may use another display driver, which a running wineserver would keep.
  "$wineserver" -k >/dev/null 2>&1
}

sekunden_seit() { awk -v b="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - b }'; }

beginn=$(date +%s.%N)
# A fresh prefix, made once for all cases; its messages only matter when it fails.
if ! env -u DISPLAY timeout 90 "$wine" wineboot --init >"$temp/wineboot.log" 2>&1; then
  cat "$temp/wineboot.log"
  echo "wine: 0 passed, 1 failed (wine prefix)"
  exit 1
fi
"$wineserver" -k >/dev/null 2>&1
prefix_zeit=$(sekunden_seit "$beginn")
beginn=$(date +%s.%N)

fall "no X display, 96 dpi" "" 768 96 768 1.000000

Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset 3>"$temp/anzeige" 2>"$temp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
  [[ -s $temp/anzeige ]] && break
  sleep 0.1
done
if [[ -s $temp/anzeige ]]; then
  fall "Xvfb 1280x1024, 96 dpi" ":$(head -n1 "$temp/anzeige")" 1024 96 1024 1.000000
else
  echo "wine_test: Xvfb did not start"
  cat "$temp/xvfb.log"
  gescheitert=$((gescheitert + 1))
fi
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=

# wine takes the display's DPI from the user's desktop settings, as Windows does.
env -u DISPLAY "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
fall "no X display, 144 dpi" "" 768 144 512 0.666667

echo "wine_test: prefix ${prefix_zeit} s, cases $(sekunden_seit "$beginn") s"
echo "wine: $bestanden passed, $gescheitert failed"
[[ $gescheitert -eq 0 ]]
