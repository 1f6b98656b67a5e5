# Builds every C++ example of the guide (docs/anleitung.md) against the installed package, as a
# student's game is built, and checks that the guide shows every operation of the board.
#
# The examples are the guide's fenced blocks whose info string starts with cpp:
#
#   ```cpp            a whole source file with its own main; it becomes a program of its own. When
#                     its first line is a comment naming a file ("// mein_spiel.cpp") it is written
#                     under that name and left to the guide's CMake file, which builds it.
#   ```cpp fragment   lines from inside a program function. Each fragment becomes the body of
#                         void beispiel<N>(spieltafel::Spieltafel& brett) { ... }
#                     in one program that includes <spieltafel/spieltafel.h>, <iostream> and <string>.
#
# The guide's one ```cmake block is the project's CMakeLists.txt, with a target for every other
# example added after it. A #line directive before each example makes the compiler name the
# guide's own lines. The examples are built with the project's warnings as errors: the guide's code
# has no warnings either.
#
# Run by ctest with -DANLEITUNG=<guide> -DKOPF=<spieltafel.h> -DBAUORDNER=<build tree>
# -DARBEIT=<scratch folder> -DCOMPILER=<c++> -DFLAGS=<flags> -DWARNUNGEN=<warning flags>.

cmake_minimum_required(VERSION 3.21)

file(READ ${ANLEITUNG} text)

# Counts the line feeds in a piece of the guide.
function(zeilen_in stueck ergebnis)
  string(REGEX REPLACE "[^\n]" "" nur_umbrueche "${stueck}")
  string(LENGTH "${nur_umbrueche}" anzahl)
  set(${ergebnis} ${anzahl} PARENT_SCOPE)
endfunction()

set(quellen ${ARBEIT}/quellen)
file(REMOVE_RECURSE ${ARBEIT})
file(MAKE_DIRECTORY ${quellen})

set(projekt "")
set(programme "")
set(fragmente "#include <spieltafel/spieltafel.h>\n\n#include <iostream>\n#include <string>\n\n")
set(aller_code "")
set(anzahl_fragmente 0)
set(anzahl_dateien 0)
# The guide with a line feed in front, so that every fence is found as "\n```"; "zeile" is the
# guide's line number of the first line in "rest".
set(rest "\n${text}")
set(zeile 0)
while(TRUE)
  string(FIND "${rest}" "\n```" zaun)
  if(zaun EQUAL -1)
    break()
  endif()
  # The opening fence's line: "```" and the info string.
  string(SUBSTRING "${rest}" 0 ${zaun} davor)
  zeilen_in("${davor}" n)
  math(EXPR zeile "${zeile} + ${n} + 1")
  math(EXPR nach_zaun "${zaun} + 4")
  string(SUBSTRING "${rest}" ${nach_zaun} -1 rest)
  string(FIND "${rest}" "\n" ende_info)
  if(ende_info EQUAL -1)
    message(FATAL_ERROR "${ANLEITUNG}:${zeile}: a fence at the end of the file")
  endif()
  string(SUBSTRING "${rest}" 0 ${ende_info} info)
  string(STRIP "${info}" info)
  math(EXPR nach_info "${ende_info} + 1")
  string(SUBSTRING "${rest}" ${nach_info} -1 rest)
  # The block runs to the next line that starts with ```.
  string(FIND "\n${rest}" "\n```" schluss)
  if(schluss EQUAL -1)
    message(FATAL_ERROR "${ANLEITUNG}:${zeile}: a block that is never closed")
  endif()
  string(SUBSTRING "${rest}" 0 ${schluss} inhalt)
  math(EXPR erste_zeile "${zeile} + 1")
  zeilen_in("${inhalt}" n)
  math(EXPR zeile "${zeile} + ${n}")
  string(SUBSTRING "${rest}" ${schluss} -1 rest)
  # What follows the closing fence on its line is dropped with it; "rest" starts again with the
  # line feed that ends line "zeile".
  math(EXPR zeile "${zeile} + 1")
  string(FIND "${rest}" "\n" ende_schluss)
  if(ende_schluss EQUAL -1)
    set(rest "")
  else()
    string(SUBSTRING "${rest}" ${ende_schluss} -1 rest)
  endif()

  set(herkunft "#line ${erste_zeile} \"${ANLEITUNG}\"\n")
  if(info STREQUAL "cmake")
    if(NOT projekt STREQUAL "")
      message(FATAL_ERROR "${ANLEITUNG}:${erste_zeile}: a second cmake block; the guide has one CMakeLists.txt")
    endif()
    set(projekt "${inhalt}")
  elseif(info STREQUAL "cpp")
    string(APPEND aller_code "${inhalt}")
    if(inhalt MATCHES "^// ([A-Za-z0-9_]+\\.cpp)\n")
      set(datei ${CMAKE_MATCH_1})
    else()
      math(EXPR anzahl_dateien "${anzahl_dateien} + 1")
      set(datei programm${anzahl_dateien}.cpp)
      string(APPEND programme "add_executable(programm${anzahl_dateien} ${datei})\n"
             "target_link_libraries(programm${anzahl_dateien} PRIVATE spieltafel::spieltafel)\n")
    endif()
    file(WRITE ${quellen}/${datei} "${herkunft}${inhalt}")
  elseif(info STREQUAL "cpp fragment")
    string(APPEND aller_code "${inhalt}")
    math(EXPR anzahl_fragmente "${anzahl_fragmente} + 1")
    string(APPEND fragmente "void beispiel${anzahl_fragmente}([[maybe_unused]] spieltafel::Spieltafel& brett) {\n"
           "${herkunft}${inhalt}}\n\n")
  elseif(info MATCHES "^cpp")
    message(FATAL_ERROR "${ANLEITUNG}:${erste_zeile}: \"${info}\" is neither cpp nor cpp fragment")
  endif()
endwhile()

if(projekt STREQUAL "")
  message(FATAL_ERROR "${ANLEITUNG} has no cmake block to build its examples with")
endif()
if(anzahl_fragmente GREATER 0)
  string(APPEND fragmente "int main() { return 0; }\n")
  file(WRITE ${quellen}/fragmente.cpp "${fragmente}")
  string(APPEND programme "add_executable(fragmente fragmente.cpp)\n"
         "target_link_libraries(fragmente PRIVATE spieltafel::spieltafel)\n")
endif()
file(WRITE ${quellen}/CMakeLists.txt "${projekt}\n# The guide's other examples.\n${programme}")

# Every member function of the board that a program calls (the public part of class Spieltafel,
# which ends where the library's own side begins) is called in some example.
file(READ ${KOPF} kopf)
string(FIND "${kopf}" "class Spieltafel {" anfang)
string(SUBSTRING "${kopf}" ${anfang} -1 kopf)
string(FIND "${kopf}" "\nprotected:" ende)
if(ende EQUAL -1)
  string(FIND "${kopf}" "\nprivate:" ende)
endif()
string(SUBSTRING "${kopf}" 0 ${ende} kopf)
string(REPLACE "[[nodiscard]] " "" kopf "${kopf}")
string(REGEX MATCHALL "\n    [A-Za-z_:<>&*, ]+ [&*]?[A-Za-z]+\\(" deklarationen "${kopf}")
set(fehlend "")
foreach(deklaration IN LISTS deklarationen)
  string(REGEX REPLACE ".*[ &*]([A-Za-z]+)\\($" "\\1" name "${deklaration}")
  if(NOT name STREQUAL "Spieltafel" AND NOT aller_code MATCHES "[.>:]${name}\\(" AND NOT name IN_LIST fehlend)
    list(APPEND fehlend ${name})
  endif()
endforeach()
if(fehlend)
  list(JOIN fehlend ", " fehlend)
  message(FATAL_ERROR "${ANLEITUNG} shows no example calling ${fehlend}")
endif()

# Installed into a fresh prefix and built there, as a student's game is.
include(${CMAKE_CURRENT_LIST_DIR}/../gemeinsam/paketbau.cmake)
baue_gegen_installiertes_paket(${quellen} "${FLAGS} ${WARNUNGEN}"
  "the guide's CMakeLists.txt does not configure against the installed package"
  "an example of ${ANLEITUNG} does not build (the compiler names its line above)")
