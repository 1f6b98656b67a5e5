#!/usr/bin/env bash
# Whole-program figures of the game in a real X window under Xvfb: time to the first frame, resident
# memory, CPU while idle with the stopwatch running, and CPU per 1,000 real drag steps.
# Usage: bench/programm_messung.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${1:-$wurzel/build/release}
spiel=$bau/zielwurf/zielwurf
messer=$bau/bench/erstes_bild

anzeige=90
while [[ -e /tmp/.X$anzeige-lock || -e /tmp/.X11-unix/X$anzeige ]]; do anzeige=$((anzeige + 1)); done
Xvfb ":$anzeige" -screen 0 1700x2100x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
spielpid=
trap '[[ -n $spielpid ]] && kill "$spielpid" 2>/dev/null; kill "$xvfb" 2>/dev/null' EXIT
export DISPLAY=:$anzeige
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# CPU time of all of a process's threads in nanoseconds, from the scheduler's own accounting.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
# The same for the GUI thread alone (the main thread, whose id is the process's).
gui_ns() { awk '{ print $1 }' /proc/"$1"/task/"$1"/schedstat; }

for lauf in 1 2 3; do
  # The game's start line and the measurer's two lines arrive on one pipe, in either order.
  ausgabe=$("$messer" "$spiel" | head -3 | tr '\n' ' ')
  ms=$(sed -E 's/.*erstes_bild_ms ([-0-9.]+) ([0-9]+).*/\1/' <<<"$ausgabe")
  pid=$(sed -E 's/.*erstes_bild_ms ([-0-9.]+) ([0-9]+).*/\2/' <<<"$ausgabe")
  read -r ballX ballY < <(sed -E 's/.*Ball   ([0-9]+)   ([0-9]+).*/\1 \2/' <<<"$ausgabe")
  [[ $lauf -lt 3 ]] && { kill "$pid"; wait "$pid" 2>/dev/null || true; }
  echo "start to first frame, run $lauf: $ms ms"
done
spielpid=$pid
sleep 1
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' "/proc/$spielpid/status")"

vorher=$(cpu_ns "$spielpid"); sleep 10; nachher=$(cpu_ns "$spielpid")
awk -v t=$((nachher - vorher)) 'BEGIN { printf "idle with the stopwatch running: %.3f %% of one core over 10 s\n", 100 * t / 1e9 / 10 }'

# 1,000 drag steps of the ball, one pixel each, back and forth, in one xdotool run. A short pause
# after each move keeps the moves apart, so that each one is a step of its own (the toolkit merges
# moves that queue up). The ball is let go where the drag began, so it is back at its start.
fenster=$(xdotool search --name '^Spieltafel$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$fenster")"
mx=$((X + 4 + ballX + 10)); my=$((Y + 4 + ballY + 10))
befehle=(mousemove "$mx" "$my" mousedown 1)
for i in $(seq 1 1000); do
  schritt=$(( (i / 60) % 2 == 0 ? i % 60 : 60 - i % 60 ))
  befehle+=(mousemove $((mx + 1 + schritt)) $((my + 3)) sleep 0.002)
done
befehle+=(mousemove $((mx + 1)) $((my + 3)) mouseup 1)
vorher=$(cpu_ns "$spielpid"); gui_vorher=$(gui_ns "$spielpid")
xdotool "${befehle[@]}"; sleep 0.5
nachher=$(cpu_ns "$spielpid"); gui_nachher=$(gui_ns "$spielpid")
awk -v t=$((nachher - vorher)) -v g=$((gui_nachher - gui_vorher)) 'BEGIN { printf "1,000 real drag steps of the ball: %.0f us a step on the GUI thread, %.0f us in all threads\n", g / 1e3 / 1000, t / 1e3 / 1000 }'

# The same at zoom 4 with a 1600 x 2000 raster: the window enlarged, 4 typed into the zoom field, a
# tap to end the last drag's selection, then 200 steps of four pixels.
xdotool windowsize "$fenster" 1608 2049
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$fenster")"
xdotool mousemove $((X + WIDTH - 30)) $((Y + HEIGHT - 15)) click 1 key ctrl+a type 4
sleep 0.5
xdotool mousemove $((X + 4 + 8)) $((Y + 4 + 8)) click 1
sleep 0.3
mx=$((X + 4 + 4 * (ballX + 10))); my=$((Y + 4 + 4 * (ballY + 10)))
befehle=(mousemove "$mx" "$my" mousedown 1)
for i in $(seq 1 200); do befehle+=(mousemove $((mx + 4 + 4 * (i % 40))) "$my" sleep 0.01); done
befehle+=(mouseup 1)
vorher=$(cpu_ns "$spielpid"); gui_vorher=$(gui_ns "$spielpid")
xdotool "${befehle[@]}"; sleep 0.5
nachher=$(cpu_ns "$spielpid"); gui_nachher=$(gui_ns "$spielpid")
awk -v t=$((nachher - vorher)) -v g=$((gui_nachher - gui_vorher)) 'BEGIN { printf "200 real drag steps at zoom 4 (1600 x 2000 raster): %.2f ms a step on the GUI thread, %.2f ms in all threads\n", g / 1e6 / 200, t / 1e6 / 200 }'
