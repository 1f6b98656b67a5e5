# Fails when a C++ file of the repository is not formatted as .clang-format says (clang-format 14).
cmake_minimum_required(VERSION 3.21)
find_program(FORMAT NAMES clang-format-14 REQUIRED)
find_package(Git REQUIRED)
execute_process(COMMAND ${GIT_EXECUTABLE} ls-files "*.cpp" "*.h" WORKING_DIRECTORY ${QUELLE}
                OUTPUT_VARIABLE dateien OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "git ls-files failed in ${QUELLE}")
endif()
string(REPLACE "\n" ";" dateien "${dateien}")
execute_process(COMMAND ${FORMAT} --dry-run --Werror ${dateien} WORKING_DIRECTORY ${QUELLE}
                RESULT_VARIABLE r ERROR_VARIABLE meldungen)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "not formatted as .clang-format says (run clang-format-14 -i on these):\n${meldungen}")
endif()
