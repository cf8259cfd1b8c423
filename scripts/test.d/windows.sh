#!/usr/bin/env bash
# The Windows lane: builds every Qt-free target and its tests with MinGW-w64, in 32 bits (the
# program's own target) and 64 bits, and runs the tests under Wine, each build in a fresh prefix.
# Run by scripts/test.sh after the Linux tests; on its own: bash scripts/test.d/windows.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh windows
start=$SECONDS

# 32-bit Windows programs need 32-bit Wine, and 32-bit Wine needs a kernel that runs 32-bit
# Linux programs; some virtual machines cannot.
can_run_32bit() {
  [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

lane() { # build folder, toolchain file, whether to run the tests
  local dir=$1 toolchain=$2 run=$3
  echo "-- $dir: build"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DTIDYGLOW_WITH_QT=OFF -DTIDYGLOW_TESTS=ON >/dev/null
  cmake --build "$dir" -j 2
  $run || return 0
  echo "-- $dir: tests under Wine"
  (cd "$dir" && "$OLDPWD/cmake/wine-run.sh" --init)
  local rc=0
  ctest --test-dir "$dir" -j 2 --output-on-failure --timeout 300 || rc=$?
  (cd "$dir" && "$OLDPWD/cmake/wine-run.sh" --stop)
  return $rc
}

lane build/win64 cmake/mingw-x86_64.cmake true
if can_run_32bit; then
  lane build/win32 cmake/mingw-i686.cmake true
else
  echo "!! 32-bit Wine cannot run on this machine (no wine32:i386, or the kernel runs no 32-bit" \
       "programs): the 32-bit build is compiled but its tests are NOT run; the 64-bit tests stand in."
  lane build/win32 cmake/mingw-i686.cmake false
fi
echo "Windows lane took $((SECONDS - start)) s."
