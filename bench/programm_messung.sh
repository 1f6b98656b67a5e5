#!/usr/bin/env bash
# Whole-program figures of the game in a real X window under Xvfb: time to the first frame, resident
# memory, CPU while idle with the stopwatch running, and CPU per 1,000 real drag steps; then, with
# the drag harness in ../shared/ziehmessung (drive.sh), the game's CPU per 1,000 drag steps against
# the peer program on Tk's canvas and against the game on a board with 100,000 more figures, each
# measured interleaved, ZIEH_LAEUFE times (default 5), and compared by their medians; then, with
# that harness's latharn, what a player sees against peers: move to picture in a drag and CPU a step
# (against Tk), key press to picture (Tk), start to first picture (the least Qt program), frame
# pacing of a loop on Pause and on Takt (Tk's after), and the memory a plain figure takes.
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
  printf "  the GUI thread: %.3f %% of one core, %.1f voluntary context switches a second (target: one wake-up a second, the seconds label, which the toolkit flush counts twice)\n", 100 * g / 1e9 / 10, w / 10 }'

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
  # A display free now: other programs on the machine take numbers too, between two runs.
  while [[ -e /tmp/.X$frei-lock || -e /tmp/.X11-unix/X$frei ]]; do frei=$((frei + 1)); done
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
  echo "  medians: $mz and $mv: with / without = $(verhaeltnis "$mv" "$mz") (target at most 1.2)"
fi

# ---- What a player sees, measured from outside: latharn, beside drive.sh -------------------------
# latharn starts a program, watches the X server's damage reports for the board and drives it with
# XTest (its head comment says how each mode measures). Each figure is taken in interleaved runs of
# the game's side and its peer, and the ratio is the median of the runs' ratios: a ratio from one run
# holds where absolute figures move with the machine's load.
if [[ ! -f $harness/latharn.c ]]; then
  echo "latency, pacing, start-up: skipped, no latharn.c beside drive.sh"
  exit 0
fi
taktball=$bau/bench/taktball
qt_leer=$bau/bench/qt_leer
werkstatt=$(mktemp -d)
trap '[[ -n $spielpid ]] && kill "$spielpid" 2>/dev/null; kill "$xvfb" 2>/dev/null; [[ -n ${latx:-} ]] && kill "$latx" 2>/dev/null; rm -rf "$fehler" "$werkstatt"' EXIT
gcc -O2 -o "$werkstatt/latharn" "$harness/latharn.c" -lX11 -lXext -lXdamage -lXtst -lm
latanzeige=$((frei + 1))
while [[ -e /tmp/.X$latanzeige-lock || -e /tmp/.X11-unix/X$latanzeige ]]; do latanzeige=$((latanzeige + 1)); done
Xvfb ":$latanzeige" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
latx=$!
for _ in $(seq 100); do DISPLAY=:$latanzeige xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
echo "load before the measurements: $(cut -d' ' -f1-3 /proc/loadavg)"

# One latharn run: its key=value line, or nothing when it failed (told on stderr).
lat() {
  local zeile
  if ! zeile=$(DISPLAY=:$latanzeige "$werkstatt/latharn" "$@" 2>"$fehler"); then
    echo "  latharn failed for $*: $(tail -1 "$fehler")" >&2
    return 0
  fi
  echo "$zeile"
}
feld() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p"; }
# Median of a list of per-run ratios a/b, given as "a1 a2 ..." and "b1 b2 ...".
verhaeltnisse() {
  python3 - "$1" "$2" <<'PY'
import statistics, sys
a, b = ([float(x) for x in s.split() if x not in ("", "n/a")] for s in sys.argv[1:3])
r = [x / y for x, y in zip(a, b) if y > 0]
print(f"{statistics.median(r):.2f}" if r else "n/a")
PY
}
# Runs "MODE ARGS" on the game's side and on the peer, laeufe times interleaved, and prints each
# run's FIELD for both; sets spiel_werte and peer_werte (and spiel_cpu, peer_cpu for CPUFELD).
vergleiche() {
  local modus=$1 feldname=$2 cpufeld=$3; shift 3
  local -a seite=() gegen=()
  while [[ $1 != -- ]]; do seite+=("$1"); shift; done; shift
  while [[ $1 != -- ]]; do gegen+=("$1"); shift; done; shift
  spiel_werte=() peer_werte=() spiel_cpu=() peer_cpu=()
  local a b
  for lauf in $(seq "$laeufe"); do
    a=$(lat "$modus" "$@" -- "${seite[@]}")
    b=$(lat "$modus" "$@" -- "${gegen[@]//@LAUF@/$lauf}")
    spiel_werte+=("$(feld "$feldname" <<<"$a")") peer_werte+=("$(feld "$feldname" <<<"$b")")
    if [[ -n $cpufeld ]]; then spiel_cpu+=("$(feld "$cpufeld" <<<"$a")") peer_cpu+=("$(feld "$cpufeld" <<<"$b")"); fi
    echo "  run $lauf: $feldname ${spiel_werte[-1]:-n/a} against ${peer_werte[-1]:-n/a}${cpufeld:+; $cpufeld ${spiel_cpu[-1]:-n/a} against ${peer_cpu[-1]:-n/a}}"
  done
}

echo "1, 2. a drag under way, each move 2 ms after the last picture ($laeufe interleaved runs, game and Tk):"
vergleiche drag first_p50_us cpu_per_step_us "$spiel" -- python3 "$harness/tk_ball.py" --seed @LAUF@ -- --gap 2
echo "  medians: move to picture $(median <<<"${spiel_werte[*]}") us against $(median <<<"${peer_werte[*]}") us," \
     "ratio $(verhaeltnisse "${spiel_werte[*]}" "${peer_werte[*]}") (target at most 1.0);" \
     "CPU a step $(median <<<"${spiel_cpu[*]}") us against $(median <<<"${peer_cpu[*]}") us," \
     "ratio $(verhaeltnisse "${spiel_cpu[*]}" "${peer_cpu[*]}") (target at most 0.5)"

echo "3. a key press to its picture (a ball moved by Right and Left; game and Tk):"
vergleiche key first_p50_us cpu_per_step_us "$taktball" tasten -- python3 "$wurzel/bench/tk_takt.py" --tasten -- --keys 100
echo "  medians: $(median <<<"${spiel_werte[*]}") us against $(median <<<"${peer_werte[*]}") us," \
     "ratio $(verhaeltnisse "${spiel_werte[*]}" "${peer_werte[*]}") (target at most 1.0)"
# Start-up varies more from run to run than the rest (the toolkit's font set-up, the X server's
# other clients): its comparisons take three times as many runs.
laeufe_sonst=$laeufe
laeufe=$((laeufe * 3))
echo "3. start to the first picture (the game and the least Qt Widgets program with the same window; $laeufe runs):"
vergleiche start first_picture_ms rss_kb_1s "$spiel" -- "$qt_leer" --
echo "  medians: $(median <<<"${spiel_werte[*]}") ms against $(median <<<"${peer_werte[*]}") ms," \
     "ratio $(verhaeltnisse "${spiel_werte[*]}" "${peer_werte[*]}") (target at most 1.2);" \
     "the game's resident memory 1 s after it: $(median <<<"${spiel_cpu[*]}") kB (target at most 40960)"
echo "3. the same against that program without its control row (no text, so none of the toolkit's font set-up):"
vergleiche start first_picture_ms "" "$spiel" -- "$qt_leer" ohne-zeile --
echo "  medians: $(median <<<"${spiel_werte[*]}") ms against $(median <<<"${peer_werte[*]}") ms," \
     "ratio $(verhaeltnisse "${spiel_werte[*]}" "${peer_werte[*]}")"

laeufe=$laeufe_sonst

echo "4. pacing: a ball moved every Pause(20) against Tk's after(20), 5 s each (interval sd in ms):"
vergleiche pace sd_ms mean_ms "$taktball" -- python3 "$wurzel/bench/tk_takt.py" -- --secs 5
echo "  medians: sd $(median <<<"${spiel_werte[*]}") against $(median <<<"${peer_werte[*]}")," \
     "ratio $(verhaeltnisse "${spiel_werte[*]}" "${peer_werte[*]}") (target at most 1.0);" \
     "mean interval $(median <<<"${spiel_cpu[*]}") against $(median <<<"${peer_cpu[*]}")"
echo "4. pacing: the same loop with Takt(20) (mean interval and sd in ms; the period is 20.000):"
takt_mittel=() takt_sd=()
for lauf in $(seq "$laeufe"); do
  z=$(lat pace --secs 5 -- "$taktball" takt)
  takt_mittel+=("$(feld mean_ms <<<"$z")") takt_sd+=("$(feld sd_ms <<<"$z")")
done
echo "  medians: mean $(median <<<"${takt_mittel[*]}"), sd $(median <<<"${takt_sd[*]}") (runs: ${takt_mittel[*]})"

echo "5. memory per plain figure at 1,000,000 figures (resident memory 1 s after the game is ready):"
mit=$(lat start --want Ball --timeout 120 -- "$figurenspiel" 1000000 | feld rss_kb_1s)
ohne=$(lat start --want Ball -- "$figurenspiel" 0 | feld rss_kb_1s)
awk -v m="$mit" -v o="$ohne" 'BEGIN { if (m > 0 && o > 0) printf "  %d kB with them, %d kB without: %.0f bytes a figure\n", m, o, (m - o) * 1024 / 1e6; else print "  n/a" }'
