#!/usr/bin/env bash
# Whole-program figures of the game in a real X window under Xvfb: time to the first frame, resident
# memory, CPU while idle with the stopwatch running, and CPU per 1,000 real drag steps; then, with
# the drag harness in ../shared/ziehmessung (drive.sh), the game's CPU per 1,000 drag steps against
# the peer program on Tk's canvas and against the game on a board with 100,000 more figures, each
# measured interleaved, ZIEH_LAEUFE times (default 5), and compared by their medians.
# Usage: bench/programm_messung.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${1:-$wurzel/build/release}
"$wurzel/skripte/einrichten.sh" "$wurzel/skripte/pakete-messung.txt"
spiel=$bau/zielwurf/zielwurf
messer=$bau/bench/erstes_bild
figurenspiel=$bau/bench/figurenspiel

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

# How often the GUI thread woke: its voluntary context switches (a wait that ends in a reply of the
# X server counts once more).
wecker() { awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$1"/task/"$1"/status; }
vorher=$(cpu_ns "$spielpid"); gui_vorher=$(gui_ns "$spielpid"); w_vorher=$(wecker "$spielpid")
sleep 10
nachher=$(cpu_ns "$spielpid"); gui_nachher=$(gui_ns "$spielpid"); w_nachher=$(wecker "$spielpid")
awk -v t=$((nachher - vorher)) 'BEGIN { printf "idle with the stopwatch running: %.3f %% of one core over 10 s\n", 100 * t / 1e9 / 10 }'
awk -v g=$((gui_nachher - gui_vorher)) -v w=$((w_nachher - w_vorher)) 'BEGIN {
  printf "  the GUI thread: %.3f %% of one core, %.1f voluntary context switches a second\n", 100 * g / 1e9 / 10, w / 10 }'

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

# ---- Drag steps against the peer on Tk, and with 100,000 more figures ----------------------------
# drive.sh drags the ball of a program that prints its "Ball X Y" line, 2000 single moves 2 ms apart,
# and reports the program's CPU and its X server's per 1,000 steps. Each run starts an X server of
# its own, so the server's CPU is that program's alone.
kill "$spielpid" 2>/dev/null; wait "$spielpid" 2>/dev/null || true
spielpid=
harness=
for ort in "${ZIEHMESSUNG:-}" "$wurzel/../shared/ziehmessung" \
           "$(dirname "$(git -C "$wurzel" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo /nonexistent/.git)")/../shared/ziehmessung"; do
  if [[ -n $ort && -x $ort/drive.sh ]]; then harness=$(cd "$ort" && pwd); break; fi
done
if [[ -z $harness ]]; then
  echo "drag steps against Tk: skipped, no drag harness in ../shared/ziehmessung (or ZIEHMESSUNG)"
  exit 0
fi
laeufe=${ZIEH_LAEUFE:-5}
frei=$((anzeige + 1))
while [[ -e /tmp/.X$frei-lock || -e /tmp/.X11-unix/X$frei ]]; do frei=$((frei + 1)); done
# One run: "cpu xserver" per 1,000 steps.
fehler=$(mktemp)
trap '[[ -n $spielpid ]] && kill "$spielpid" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -f "$fehler"' EXIT
ziehe() {
  local zeile
  if ! zeile=$(DRIVE_DISPLAY=:$frei "$harness/drive.sh" 2000 -- "$@" 2>"$fehler"); then
    echo "  drive.sh failed for $*: $(grep error "$fehler" | tail -1)" >&2
    echo "n/a n/a"
    return
  fi
  awk '{ for (i = 1; i <= NF; i++) { split($i, f, "="); w[f[1]] = f[2] } print w["cpu_per_1000_steps"], w["xserver_cpu_per_1000_steps"] }' <<<"$zeile"
}
median() { tr ' ' '\n' | { grep -E '^[0-9.]+$' || true; } | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
verhaeltnis() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }

if python3 -c 'import tkinter' 2>/dev/null; then
  echo "drag steps against the peer on Tk ($laeufe interleaved runs of 2000 steps; s of CPU per 1,000 steps):"
  spiel_cpu=() spiel_x=() tk_cpu=() tk_x=()
  for lauf in $(seq "$laeufe"); do
    read -r c x < <(ziehe "$spiel"); spiel_cpu+=("$c"); spiel_x+=("$x")
    read -r tc tx < <(ziehe python3 "$harness/tk_ball.py"); tk_cpu+=("$tc"); tk_x+=("$tx")
    echo "  run $lauf: game $c (X server $x), Tk $tc (X server $tx)"
  done
  ms=$(median <<<"${spiel_cpu[*]}"); mt=$(median <<<"${tk_cpu[*]}")
  mxs=$(median <<<"${spiel_x[*]}"); mxt=$(median <<<"${tk_x[*]}")
  echo "  medians: game $ms, Tk $mt: game / Tk = $(verhaeltnis "$ms" "$mt") (target at most 0.4);" \
       "X server $mxs for the game, $mxt for Tk (target: no more)"
else
  echo "drag steps against Tk: skipped, python3 has no tkinter (Debian: python3-tk)"
fi

if [[ -x $figurenspiel ]]; then
  echo "drag steps with 100,000 more plain figures ($laeufe interleaved runs):"
  zwei=() viele=()
  for lauf in $(seq "$laeufe"); do
    read -r c _ < <(ziehe "$spiel"); zwei+=("$c")
    read -r v _ < <(ziehe "$figurenspiel" 100000); viele+=("$v")
    echo "  run $lauf: game $c, with 100,000 figures $v"
  done
  mz=$(median <<<"${zwei[*]}"); mv=$(median <<<"${viele[*]}")
  echo "  medians: $mz and $mv: with / without = $(verhaeltnis "$mv" "$mz") (target at most 2)"
fi
