# For the scripts that build a project the way a student's game is built: the library installed
# from BAUORDNER into a fresh prefix under ARBEIT, the project at quelle configured against it with
# COMPILER and the given flags and built in ARBEIT/bau. Each failure ends the script with its own
# message; a failing build's compiler output stands above it.
function(baue_gegen_installiertes_paket quelle flags meldung_konfiguration meldung_bau)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAUORDNER} --prefix ${ARBEIT}/prefix
                  OUTPUT_QUIET RESULT_VARIABLE r)
  if(r)
    message(FATAL_ERROR "install failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${quelle} -B ${ARBEIT}/bau -DCMAKE_PREFIX_PATH=${ARBEIT}/prefix
                          -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${COMPILER}
                          "-DCMAKE_CXX_FLAGS=${flags}" RESULT_VARIABLE r)
  if(r)
    message(FATAL_ERROR "${meldung_konfiguration}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${ARBEIT}/bau RESULT_VARIABLE r)
  if(r)
    message(FATAL_ERROR "${meldung_bau}")
  endif()
endfunction()
