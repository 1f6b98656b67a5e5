# GoogleTest for the Windows build: Debian ships no MinGW build of it, so it is built here from
# Debian's source (the package googletest), with its own warning flags but not as errors: its code
# is not ours to fix.
set(spieltafel_googletest /usr/src/googletest)
if(NOT EXISTS ${spieltafel_googletest}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${spieltafel_googletest}: install the Debian package googletest, "
                      "or configure with -DSPIELTAFEL_TESTS=OFF")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${spieltafel_googletest} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(ziel gtest gtest_main gmock gmock_main)
  get_target_property(optionen ${ziel} COMPILE_OPTIONS)
  list(REMOVE_ITEM optionen -Werror)
  set_target_properties(${ziel} PROPERTIES COMPILE_OPTIONS "${optionen}")
endforeach()
