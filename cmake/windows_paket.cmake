# The Windows package: a zip whose folder holds the game and the example games with every DLL they
# need beside them (Qt's, its Windows platform and style plugins, MinGW's C++ runtime), so that a
# student unzips it and starts zielwurf.exe; and the library for a student's own game (headers,
# static libraries and the CMake package under include/ and lib/). Packed with
# `cpack -G ZIP` in the build folder (skripte/windows.sh).
find_package(Qt6 REQUIRED COMPONENTS Widgets)
install(TARGETS erste_figuren fangen malen memory pong schlange RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)

# MinGW's runtime DLLs, where the compiler finds them, stripped as the programs are.
if(MINGW)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/laufzeit)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE pfad
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${pfad}" OR NOT EXISTS "${pfad}")
      message(FATAL_ERROR "The compiler does not find ${dll}, which the programs need beside them")
    endif()
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${CMAKE_BINARY_DIR}/laufzeit/${dll} ${pfad}
                    RESULT_VARIABLE r)
    if(r)
      message(FATAL_ERROR "${CMAKE_STRIP} failed on ${pfad}")
    endif()
    install(FILES ${CMAKE_BINARY_DIR}/laufzeit/${dll} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME spieltafel)
set(CPACK_PACKAGE_VENDOR spieltafel)
set(CPACK_PACKAGE_FILE_NAME spieltafel-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
