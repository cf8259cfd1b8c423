# Qt-free checks of the Windows program's file, run under Wine from the program's build tree:
#   tidyglow_program_file_checks(tidyglow)
# The checking program is built beside the program, by the first test of the run (the test
# command builds only the program and its installer), and reads the program's file as data.

function(tidyglow_program_file_checks program)
  if(NOT TARGET GTest::gtest_main)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  endif()
  set(checks ${program}_file_test)
  add_executable(${checks} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/win32/programfile_test.cpp)
  target_include_directories(${checks} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${checks} PRIVATE GTest::gtest_main version ole32)
  target_compile_definitions(${checks} PRIVATE UNICODE _UNICODE NOMINMAX
    TIDYGLOW_PROGRAM_FILE_NAME="$<TARGET_FILE_NAME:${program}>")
  get_target_property(folder ${program} BINARY_DIR)
  set_target_properties(${checks} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})

  set(wine_run ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
  add_test(NAME windows.program_file.build
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${checks})
  add_test(NAME windows.program_file
    COMMAND ${CMAKE_COMMAND} -E env TIDYGLOW_WINE_DIR=${CMAKE_BINARY_DIR}/wine-program-file
            ${wine_run} --retry $<TARGET_FILE:${checks}>)
  set_tests_properties(windows.program_file.build PROPERTIES FIXTURES_SETUP program_file_checks)
  set_tests_properties(windows.program_file PROPERTIES FIXTURES_REQUIRED program_file_checks
    LABELS wine TIMEOUT 300)
endfunction()
