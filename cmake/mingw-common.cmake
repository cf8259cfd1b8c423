# Shared part of the MinGW-w64 toolchain files. The including file sets TIDYGLOW_MINGW_TRIPLET
# (x86_64-w64-mingw32 or i686-w64-mingw32) and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix compilers: the default (win32) thread model has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${TIDYGLOW_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIDYGLOW_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TIDYGLOW_MINGW_TRIPLET}-windres)
# Resource scripts are UTF-8.
set(CMAKE_RC_FLAGS_INIT "-c 65001")

set(CMAKE_FIND_ROOT_PATH /usr/${TIDYGLOW_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static run-time libraries: the programs then need no MinGW DLLs, on Windows or under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest runs the test programs under Wine, and runs again a run that Wine itself cut short.
# Test discovery happens when CTest runs, not at build time, so the programs build without Wine
# (the 32-bit build where 32-bit Wine cannot run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh --retry)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
