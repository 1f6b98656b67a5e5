#!/usr/bin/env bash
# Builds Qt 6.4.2 (Core, Gui, Widgets, OpenGL, the Windows platform plugin and style) for 64-bit
# Windows with MinGW-w64, from Debian 12's source package qt6-base 6.4.2+dfsg-10, for a machine
# without the prebuilt archive that skripte/windows.sh otherwise unpacks. About 10 minutes on 15
# cores.
#
#   skripte/qt-mingw.sh [prefix]      (default build/qt6-mingw-6.4.2, where windows.sh finds it)
#   skripte/qt-mingw.sh --zeigen [prefix]   only prints what it would run
#
# The source comes through apt-get from Debian's source archive, with a list of sources of the
# script's own (the system's lists stay as they are); nothing is installed but the packages of
# .ci/pakete-windows.txt and the build tools. Work files go into build/qt-mingw-bau.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"

zeigen=false
if [[ ${1:-} == --zeigen ]]; then
  zeigen=true
  shift
fi
prefix=$(realpath -m "${1:-$wurzel/build/qt6-mingw-6.4.2}")
bau=$wurzel/build/qt-mingw-bau
version=6.4.2+dfsg-10
quelle=$bau/qtbase-everywhere-src-6.4.2

tu() {
  echo "+ $*"
  if ! $zeigen; then "$@"; fi
}

# The same in the folder named first.
tu_in() {
  local ordner=$1
  shift
  echo "+ (in $ordner) $*"
  if ! $zeigen; then (cd "$ordner" && "$@"); fi
}

if ! $zeigen; then
  skripte/einrichten.sh .ci/pakete-windows.txt skripte/pakete-qt-mingw.txt
fi

# Debian's source archive, named in a list of the script's own.
apt=(apt-get -o "Dir::Etc::SourceList=$bau/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o "Dir::State::Lists=$bau/apt/lists" -o "Dir::Cache=$bau/apt/cache" -o APT::Sandbox::User=root)
tu mkdir -p "$bau/apt/lists/partial" "$bau/apt/cache/archives/partial"
if ! $zeigen; then
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$bau/apt/sources.list"
fi
if [[ ! -d $quelle ]]; then
  tu "${apt[@]}" update -q
  tu_in "$bau" "${apt[@]}" source -q --download-only "qt6-base=$version"
  # Unpacked with Debian's patches applied, as the package itself is built.
  tu_in "$bau" dpkg-source -x "qt6-base_$version.dsc" "$quelle"
fi

tu cmake -S "$quelle" -B "$bau/bau" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$wurzel/tests/windows/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_jpeg=OFF
tu cmake --build "$bau/bau" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
tu cmake --install "$bau/bau" --strip
echo "qt-mingw.sh: Qt for MinGW-w64 in $prefix (skripte/windows.sh finds it there, or set SPIELTAFEL_QT_MINGW=$prefix)"
