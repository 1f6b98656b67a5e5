# The Windows package tested from Linux: the zip that skripte/windows.sh packs, unpacked and run
# under wine on Xvfb (zip_test.cpp). One test for the whole program: its cases share one unpacked
# folder and one wine prefix, whose first start takes seconds, and run one after the other, as the
# wine server of a prefix serves one X display at a time. Skipped without the zip
# (SPIELTAFEL_WINDOWS_ZIP), which skripte/testen.sh sets when a Qt for MinGW is at hand.
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
add_executable(windows_zip_tests windows/zip_test.cpp e2e/xumgebung.cpp e2e/brettblick.cpp)
target_include_directories(windows_zip_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
target_link_libraries(windows_zip_tests PRIVATE spieltafel_kern X11::X11 Threads::Threads GTest::gtest_main)
target_compile_definitions(windows_zip_tests PRIVATE
  WINDOWS_CMAKE="${CMAKE_COMMAND}"
  WINDOWS_WURZEL="${PROJECT_SOURCE_DIR}"
  WINDOWS_SCHUELER="${CMAKE_CURRENT_SOURCE_DIR}/windows/schueler"
  WINDOWS_ZIELWURF_LINUX="$<TARGET_FILE:zielwurf>"
  E2E_TSAN_UNTERDRUECKUNGEN="${CMAKE_CURRENT_SOURCE_DIR}/e2e/tsan_unterdrueckungen.txt")
add_dependencies(windows_zip_tests zielwurf)
add_test(NAME windows_zip COMMAND windows_zip_tests)
set_tests_properties(windows_zip PROPERTIES LABELS windows TIMEOUT 900
                     SKIP_REGULAR_EXPRESSION "SPIELTAFEL_WINDOWS_ZIP names no zip")
