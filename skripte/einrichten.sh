#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (apt-get as root, sudo otherwise).
# Extra package lists may be named as arguments.
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
mapfile -t pakete < <(cat "$hier/pakete.txt" "$@" | sed -e 's/#.*//' -e '/^\s*$/d')
fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[[ ${#fehlend[@]} -eq 0 ]] && exit 0
als_root=()
[[ $(id -u) -eq 0 ]] || als_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${als_root[@]}" apt-get update -q
"${als_root[@]}" apt-get install -y -q --no-install-recommends "${fehlend[@]}"
