# The Windows build from Linux: MinGW-w64 (tests/windows/mingw-w64.cmake) with Qt 6 for MinGW. Qt's
# own toolchain file comes first and chain-loads ours; it points CMake at the Qt prefix and takes
# the host tools (moc, rcc, uic) from Debian's qt6-base-dev under /usr.
#
# The Qt prefix is the environment variable SPIELTAFEL_QT_MINGW, else the cache variable of that
# name, else the folder skripte/windows.sh unpacks into build/.
if(DEFINED ENV{SPIELTAFEL_QT_MINGW} AND NOT "$ENV{SPIELTAFEL_QT_MINGW}" STREQUAL "")
  set(SPIELTAFEL_QT_MINGW "$ENV{SPIELTAFEL_QT_MINGW}" CACHE PATH "Qt 6 for MinGW-w64 (its prefix)" FORCE)
elseif(NOT SPIELTAFEL_QT_MINGW)
  get_filename_component(SPIELTAFEL_QT_MINGW "${CMAKE_CURRENT_LIST_DIR}/../build/qt6-mingw-6.4.2" ABSOLUTE)
  set(SPIELTAFEL_QT_MINGW "${SPIELTAFEL_QT_MINGW}" CACHE PATH "Qt 6 for MinGW-w64 (its prefix)")
endif()
# The test compilations of CMake read this file again, in a project of their own.
set(ENV{SPIELTAFEL_QT_MINGW} "${SPIELTAFEL_QT_MINGW}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPIELTAFEL_QT_MINGW)

set(spieltafel_qt_kette "${SPIELTAFEL_QT_MINGW}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT EXISTS "${spieltafel_qt_kette}")
  message(FATAL_ERROR "No Qt for MinGW-w64 at ${SPIELTAFEL_QT_MINGW}: run skripte/windows.sh, which unpacks it, "
                      "or set SPIELTAFEL_QT_MINGW to its prefix (skripte/qt-mingw.sh builds one)")
endif()
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/../tests/windows/mingw-w64.cmake")
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
include("${spieltafel_qt_kette}")

# Programs of the build run under wine, with Qt's and MinGW's DLLs on wine's search path.
set(CMAKE_CROSSCOMPILING_EMULATOR bash "${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh" --dlls
    "${SPIELTAFEL_QT_MINGW}/bin")
