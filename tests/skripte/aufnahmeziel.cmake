cmake_minimum_required(VERSION 3.21)
# Runs PROGRAMM with SPIELTAFEL_AUFNAHME set to targets that are no regular file, or lie where no file
# can be made: each run must end with status 1 and one line naming the target, before its window
# (the offscreen platform, so a program that went on would run until the time limit).
file(REMOVE_RECURSE ${ARBEIT})
file(MAKE_DIRECTORY ${ARBEIT})
execute_process(COMMAND mkfifo ${ARBEIT}/rohr RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
set(faelle
  "${ARBEIT}/rohr|it is a pipe, no regular file"
  "/dev/full|it is a device, no regular file"
  "${ARBEIT}|it is a directory, no regular file"
  "/proc/version|cannot create a file beside it: "
  "${ARBEIT}/fehlt/a.skript|cannot create a file beside it: No such file or directory")
foreach(fall IN LISTS faelle)
  string(REPLACE "|" ";" teile "${fall}")
  list(GET teile 0 ziel)
  list(GET teile 1 grund)
  set(ENV{SPIELTAFEL_AUFNAHME} ${ziel})
  execute_process(COMMAND ${PROGRAMM} RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler
                  TIMEOUT 20)
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "${ziel}: exit status ${status}, expected 1; stderr:\n${fehler}")
  endif()
  if(NOT fehler MATCHES "^spieltafel: cannot write the recording [^\n]*\n$")
    message(FATAL_ERROR "${ziel}: not one line on stderr:\n${fehler}")
  endif()
  string(FIND "${fehler}" "spieltafel: cannot write the recording ${ziel}: ${grund}" stelle)
  if(NOT stelle EQUAL 0)
    message(FATAL_ERROR "${ziel}: stderr was:\n${fehler}expected it to begin with the reason \"${grund}\"")
  endif()
endforeach()
file(GLOB uebrig LIST_DIRECTORIES true ${ARBEIT}/*)
if(NOT uebrig STREQUAL "${ARBEIT}/rohr")
  message(FATAL_ERROR "files left behind: ${uebrig}")
endif()
file(REMOVE_RECURSE ${ARBEIT})
