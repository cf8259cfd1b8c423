# The Windows program with Qt for Windows (scripts/libs.sh builds Qt and rlottie from
# Debian's sources): included by the top-level CMakeLists.txt for Windows builds with Qt.

# rlottie is linked statically; without LOT_BUILD its header would declare its API as imported
# from a DLL.
set_property(TARGET rlottie::rlottie APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LOT_BUILD)

include(${CMAKE_CURRENT_LIST_DIR}/nsis.cmake)

# The program and its installer under Wine, in the X server that the test command starts.
option(TIDYGLOW_WINE_TESTS "Test the Windows program and its installer under Wine" ON)
if(TIDYGLOW_WINE_TESTS)
  enable_testing()
  set(wine_run ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
  add_test(NAME windows.real_window
    COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/window.sh ${wine_run} $<TARGET_FILE:tidyglow>
            ${CMAKE_BINARY_DIR}/wine-window ${TIDYGLOW_MAKER_WEBSITE})
  add_test(NAME windows.installer
    COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/installer.sh ${wine_run} ${TIDYGLOW_INSTALLER}
            ${CMAKE_BINARY_DIR}/wine-installer)
  set_tests_properties(windows.real_window windows.installer PROPERTIES
    LABELS wine TIMEOUT 300 RUN_SERIAL ON)
  # Twelve exports of the registry under Wine take a while on a busy machine.
  set_tests_properties(windows.installer PROPERTIES TIMEOUT 600)
  # The program's file as the system reads it: kind, version block, manifest, icon group.
  include(${PROJECT_SOURCE_DIR}/tests/win32/programchecks.cmake)
  tidyglow_program_file_checks(tidyglow)
endif()

# The verdict-timing benchmark as a Windows console program (scripts/bench/verdict-timing.sh wine).
add_executable(bench_verdicttiming EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/bench/verdicttiming.cpp
  $<TARGET_OBJECTS:tidyglow_versionblock>)
target_link_libraries(bench_verdicttiming PRIVATE tidyglow_main)
include(${PROJECT_SOURCE_DIR}/app/win32/resources.cmake)
tidyglow_windows_media(bench_verdicttiming)

# A release program without its symbols (half the size: Qt's static libraries carry debug
# sections).
target_link_options(tidyglow PRIVATE $<$<CONFIG:Release>:-s>)
