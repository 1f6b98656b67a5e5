# Grades the folder of submissions beside this file with spieltafel-pruefe installed with the
# package into a fresh prefix: the table's rows, the summary, the exit status and the JUnit file;
# and that what a program left behind stayed in its own temporary folder, which is gone afterwards.
file(REMOVE_RECURSE ${ARBEIT})
file(MAKE_DIRECTORY ${ARBEIT}/tmp ${ARBEIT}/daheim)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAUORDNER} --prefix ${ARBEIT}/prefix OUTPUT_QUIET RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "install failed")
endif()
set(werkzeug ${ARBEIT}/prefix/bin/spieltafel-pruefe)
set(abgaben ${QUELLE}/abgaben)

function(pruefe ergebnis_status ausgabe_variable)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${ARBEIT}/tmp HOME=${ARBEIT}/daheim ${werkzeug} ${ARGN}
                  WORKING_DIRECTORY ${ARBEIT} RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler
                  TIMEOUT 600)
  if(NOT status STREQUAL ergebnis_status)
    message(FATAL_ERROR "exit status ${status}, expected ${ergebnis_status}\nstdout:\n${ausgabe}\nstderr:\n${fehler}")
  endif()
  set(${ausgabe_variable} "${ausgabe}" PARENT_SCOPE)
endfunction()

# The rows must match these patterns, in this order; {abgaben} is the folder of the submissions.
function(vergleiche ausgabe)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" ordner "${abgaben}")
  string(REGEX REPLACE "\n$" "" ausgabe "${ausgabe}")
  string(REPLACE "\n" ";" zeilen "${ausgabe}")
  list(LENGTH zeilen anzahl)
  list(LENGTH ARGN erwartet)
  if(NOT anzahl EQUAL erwartet)
    message(FATAL_ERROR "${anzahl} lines, expected ${erwartet}:\n${ausgabe}")
  endif()
  foreach(zeile muster IN ZIP_LISTS zeilen ARGN)
    string(REPLACE "{abgaben}" "${ordner}" muster "${muster}")
    if(NOT zeile MATCHES "^${muster}$")
      message(FATAL_ERROR "the line\n  ${zeile}\ndoes not match\n  ${muster}\nin:\n${ausgabe}")
    endif()
  endforeach()
endfunction()

# The time is ample for a run under a sanitizer on a busy machine; only the hanging one uses it up.
pruefe(1 tabelle -j 4 --zeit 15 --junit ${ARBEIT}/ergebnis.xml ${QUELLE}/klasse.skript
       ${abgaben}/eigenes_projekt ${abgaben}/endet_frueh.cpp ${abgaben}/falsch ${abgaben}/flut.cpp ${abgaben}/gut.cpp ${abgaben}/haengt.cpp
       ${abgaben}/kaputt.cpp ${abgaben}/stuerzt.cpp)
vergleiche("${tabelle}"
  "{abgaben}/eigenes_projekt  bestanden        5 of 5 expectations held"
  "{abgaben}/endet_frueh.cpp  nicht bestanden  the script did not run to its end \\(the program ended with status 0\\)"
  "{abgaben}/falsch           nicht bestanden  2 of 5 expectations held; first failure: line 8: expected the title to show \"los\", it shows \"Spieltafel\""
  "{abgaben}/flut.cpp         bestanden        5 of 5 expectations held"
  "{abgaben}/gut.cpp          bestanden        5 of 5 expectations held"
  "{abgaben}/haengt.cpp       Zeit abgelaufen  stopped after 15 s"
  "{abgaben}/kaputt.cpp       baut nicht       {abgaben}/kaputt.cpp:4:[0-9]+: error: .*spiel.*"
  "{abgaben}/stuerzt.cpp      nicht bestanden  crashed with SIGABRT .*"
  "8 submissions: 3 bestanden, 3 nicht bestanden, 1 baut nicht, 1 Zeit abgelaufen")

# The JUnit file: a failure for the failed expectations, an error for what did not build, ran out of
# time or crashed; the program's own bytes escaped, the bytes that are no UTF-8 replaced.
file(READ ${ARBEIT}/ergebnis.xml junit)
foreach(muster
    "^<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n<testsuites "
    "<testsuite name=\"klasse.skript\" tests=\"8\" failures=\"2\" errors=\"3\" skipped=\"0\" time=\"[0-9.]+\">"
    "<testcase classname=\"klasse.skript\" name=\"[^\"]*/gut.cpp\" time=\"[0-9.]+\"/>"
    "name=\"[^\"]*/falsch\" time=\"[0-9.]+\">\n *<failure type=\"nicht bestanden\" message=\"2 of 5 expectations held; first failure: line 8: expected the title to show &quot;los&quot;, it shows &quot;Spieltafel&quot;\">"
    "name=\"[^\"]*/haengt.cpp\" time=\"[0-9.]+\">\n *<error type=\"Zeit abgelaufen\" message=\"stopped after 15 s\">"
    "name=\"[^\"]*/kaputt.cpp\" time=\"[0-9.]+\">\n *<error type=\"baut nicht\" message=\"[^\"]*kaputt.cpp:4:"
    "name=\"[^\"]*/stuerzt.cpp\" time=\"[0-9.]+\">\n *<error type=\"nicht bestanden\" message=\"crashed with SIGABRT[^\"]*\">kaputt &lt;&amp;&gt; \\?\\? &quot;\n"
    "</testsuite>\n</testsuites>\n$")
  if(NOT junit MATCHES "${muster}")
    message(FATAL_ERROR "the JUnit file does not match\n  ${muster}\n${junit}")
  endif()
endforeach()
string(REGEX MATCHALL "<testcase " faelle "${junit}")
list(LENGTH faelle anzahl)
if(NOT anzahl EQUAL 8)
  message(FATAL_ERROR "${anzahl} test cases in the JUnit file, expected 8")
endif()

# The flooding program wrote into its working folder, its home and its temporary folder: all three
# were its own, and went with it.
file(GLOB uebrig ${ARBEIT}/tmp/* ${ARBEIT}/daheim/* ${ARBEIT}/hinterlassen.txt)
if(uebrig)
  message(FATAL_ERROR "left behind: ${uebrig}")
endif()

# Every submission passed: exit status 0.
pruefe(0 tabelle ${QUELLE}/klasse.skript ${abgaben}/gut.cpp ${abgaben}/eigenes_projekt)
vergleiche("${tabelle}"
  "{abgaben}/gut.cpp          bestanden        5 of 5 expectations held"
  "{abgaben}/eigenes_projekt  bestanden        5 of 5 expectations held"
  "2 submissions: 2 bestanden, 0 nicht bestanden, 0 baut nicht, 0 Zeit abgelaufen")
