#!/usr/bin/env bash
# Builds the libFuzzer targets of the core (preset fuzz) and runs each on a copy of its seed corpus
# in fuzz/korpus/, all targets at once, for the given seconds each (default 60).
# It installs nothing: skripte/einrichten.sh skripte/pakete-fuzz.txt brings what it needs.
# What a run finds lands in build/fuzz/laeufe/<target>/funde/, its output in .../log.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-60}
if ! [[ $sekunden =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: skripte/fuzzen.sh [seconds per target]" >&2
  exit 2
fi
if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 not found; install skripte/pakete-fuzz.txt (skripte/einrichten.sh skripte/pakete-fuzz.txt)" >&2
  exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

# Target and longest input: a field text is short, a gesture script needs room for figures and steps.
ziele=(zoomfeld:128 gesten:512)
arbeit=build/fuzz/laeufe
rm -rf "$arbeit"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
declare -A pids
for eintrag in "${ziele[@]}"; do
  name=${eintrag%%:*}
  mkdir -p "$arbeit/$name/korpus" "$arbeit/$name/funde"
  cp -r fuzz/korpus/"$name"/. "$arbeit/$name/korpus/"
  build/fuzz/fuzz/"${name}_fuzz" "$arbeit/$name/korpus" -max_total_time="$sekunden" -max_len="${eintrag##*:}" \
    -timeout=10 -artifact_prefix="$arbeit/$name/funde/" -print_final_stats=1 >"$arbeit/$name/log.txt" 2>&1 &
  pids[$name]=$!
done

bestanden=0
gescheitert=0
for eintrag in "${ziele[@]}"; do
  name=${eintrag%%:*}
  log=$arbeit/$name/log.txt
  if wait "${pids[$name]}"; then
    bestanden=$((bestanden + 1))
    laeufe=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    tempo=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz: $name passed: $laeufe inputs in ${sekunden} s, $tempo per second"
  else
    gescheitert=$((gescheitert + 1))
    echo "fuzz: $name FAILED; the input is in $arbeit/$name/funde/, the end of its log:"
    tail -n 40 "$log"
  fi
done
echo "fuzz: $bestanden passed, $gescheitert failed"
[[ $gescheitert -eq 0 ]]
