# The tests of the Windows build that run as Windows programs, under wine (tests/windows/wine.sh,
# the build's emulator): the core's tests and the example games on the test board.
add_test(NAME kern_tests COMMAND kern_tests)
set_tests_properties(kern_tests PROPERTIES LABELS kern TIMEOUT 600)

add_subdirectory(beispiele)
