#!/usr/bin/env bash
# Builds the library and the game and starts the game (or another program: skripte/spielen.sh erste_figuren).
set -euo pipefail
cd "$(dirname "$0")/.."
skripte/einrichten.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target "${1:-zielwurf}"
case "${1:-zielwurf}" in
  zielwurf) exec build/release/zielwurf/zielwurf ;;
  *) exec "build/release/beispiele/$1" ;;
esac
