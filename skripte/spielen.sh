#!/usr/bin/env bash
# Builds the library and starts a game: skripte/spielen.sh [zielwurf|fangen|memory|malen|schlange|pong|erste_figuren]
# (zielwurf when none is named).
set -euo pipefail
cd "$(dirname "$0")/.."
spiel=${1:-zielwurf}
case "$spiel" in
  zielwurf) programm=build/release/zielwurf/zielwurf ;;
  fangen | memory | malen | schlange | pong | erste_figuren) programm="build/release/beispiele/$spiel" ;;
  *)
    echo "spielen.sh: no game called \"$spiel\"; there are zielwurf, fangen, memory, malen, schlange, pong and erste_figuren" >&2
    exit 2
    ;;
esac
skripte/einrichten.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target "$spiel"
exec "$programm"
