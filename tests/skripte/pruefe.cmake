cmake_minimum_required(VERSION 3.21)
# Runs PROGRAMM with SPIELTAFEL_SKRIPT=SKRIPT (and SPIELTAFEL_SPUR=1 when SPUR is set) and checks its
# exit status (STATUS) and that its standard error is exactly the lines of FEHLER (a file; empty
# when not given).
set(ENV{SPIELTAFEL_SKRIPT} ${SKRIPT})
if(SPUR)
  set(ENV{SPIELTAFEL_SPUR} 1)
endif()
execute_process(COMMAND ${PROGRAMM} RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler
                TIMEOUT 60)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; stderr:\n${fehler}")
endif()
set(erwartet "")
if(FEHLER)
  file(READ ${FEHLER} erwartet)
  string(REPLACE "{skript}" "${SKRIPT}" erwartet "${erwartet}")
endif()
if(NOT fehler STREQUAL erwartet)
  message(FATAL_ERROR "stderr was:\n${fehler}\nexpected:\n${erwartet}")
endif()
