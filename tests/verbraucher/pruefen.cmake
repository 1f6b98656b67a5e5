# Installs the library into a fresh prefix, builds the programs of this folder against it as an
# outside project would, and runs the figure check.
file(REMOVE_RECURSE ${ARBEIT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAUORDNER} --prefix ${ARBEIT}/prefix RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${QUELLE} -B ${ARBEIT}/bau -DCMAKE_PREFIX_PATH=${ARBEIT}/prefix
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${COMPILER}
                        "-DCMAKE_CXX_FLAGS=${FLAGS}" RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "configure against the installed package failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${ARBEIT}/bau RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "build against the installed package failed")
endif()
execute_process(COMMAND ${ARBEIT}/bau/figurenpruefung RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "the figure check failed")
endif()
