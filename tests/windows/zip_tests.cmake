# The Windows package tested from Linux: the zip that skripte/windows.sh packs, unpacked and run
# under wine on Xvfb (zip_test.cpp). Each test runs a group of its cases in one process, which
# unpacks the zip and makes a wine prefix once (its first start takes seconds); within a group the
# cases run one after the other, as the wine server of a prefix serves one X display at a time.
# Skipped without the zip (SPIELTAFEL_WINDOWS_ZIP), which skripte/testen.sh sets when a Qt for
# MinGW is at hand.
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
add_executable(windows_zip_tests windows/zip_test.cpp e2e/xumgebung.cpp e2e/brettblick.cpp e2e/zielwurfbild.cpp)
# The e2e helpers may use the library's own headers, in the folders the library names.
target_include_directories(windows_zip_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e ${SPIELTAFEL_INNERE_ORDNER})
target_link_libraries(windows_zip_tests PRIVATE spieltafel_kern X11::X11 Threads::Threads GTest::gtest_main)
target_compile_definitions(windows_zip_tests PRIVATE
  WINDOWS_CMAKE="${CMAKE_COMMAND}"
  WINDOWS_WURZEL="${PROJECT_SOURCE_DIR}"
  WINDOWS_SCHUELER="${CMAKE_CURRENT_SOURCE_DIR}/windows/schueler"
  WINDOWS_ZIELWURF_LINUX="$<TARGET_FILE:zielwurf>"
  E2E_TSAN_UNTERDRUECKUNGEN="${CMAKE_CURRENT_SOURCE_DIR}/e2e/tsan_unterdrueckungen.txt")
add_dependencies(windows_zip_tests zielwurf)
foreach(gruppe "spiel:*Sinks*:*Script*" "schueler:*Keys*:*Wheel*:*Exception*" "skala:*DisplayScale*")
  string(REPLACE ":" ";" teile "${gruppe}")
  list(POP_FRONT teile name)
  string(REPLACE ";" ":" filter "${teile}")
  add_test(NAME windows_zip_${name} COMMAND windows_zip_tests --gtest_filter=${filter})
  # Started first, as each takes tens of seconds; and a filter that no longer names a case would
  # pass with none run.
  set_tests_properties(windows_zip_${name} PROPERTIES LABELS windows TIMEOUT 600 COST 100
                       SKIP_REGULAR_EXPRESSION "SPIELTAFEL_WINDOWS_ZIP names no zip"
                       FAIL_REGULAR_EXPRESSION "Running 0 tests")
endforeach()
