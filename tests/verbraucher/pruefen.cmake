# Installs the library into a fresh prefix, builds the programs of this folder against it as an
# outside project would, and runs the figure check.
file(REMOVE_RECURSE ${ARBEIT})
include(${CMAKE_CURRENT_LIST_DIR}/../gemeinsam/paketbau.cmake)
baue_gegen_installiertes_paket(${QUELLE} "${FLAGS}" "configure against the installed package failed"
                               "build against the installed package failed")
execute_process(COMMAND ${ARBEIT}/bau/figurenpruefung RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "the figure check failed")
endif()
