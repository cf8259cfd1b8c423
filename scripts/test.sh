#!/usr/bin/env bash
# Builds and runs every test: the normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the thread tests under ThreadSanitizer, a short fuzz run, the Debian
# package (built, linted, installed, started and removed), and the Windows build under Wine.
# Installs what it needs on Debian 12 and starts its own X server.
# `bash scripts/test.sh linux` runs the Linux stages only: everything but the Windows lane.
set -euo pipefail
only_linux=false
case "${1:-}" in
  "") ;;
  linux) only_linux=true ;;
  *) echo "usage: bash scripts/test.sh [linux]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh build test
jobs=$(nproc)
# rlottie without its rasteriser threads, built once per machine from Debian's source.
scripts/libs.sh linux
rlottie=$(scripts/libs.sh --prefix rlottie linux)

# A private X server with a window manager and a compositor for the real-window tests.
source scripts/xserver.sh
start_xserver
trap stop_xserver EXIT

configure() { # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTIDYGLOW_TESTS=ON -Drlottie_DIR="$rlottie/lib/cmake/rlottie" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
run_ctest() { # dir, extra ctest arguments...
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 "$@"
}

echo "== Build and tests"
configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_ctest build/test

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
configure build/asan -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  "-DCMAKE_C_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1 run_ctest build/asan

for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  if $only_linux && [ "$(basename "$extra")" = windows.sh ]; then
    echo "== $(basename "$extra" .sh): left out (linux only)"
    continue
  fi
  echo "== $(basename "$extra" .sh)"
  bash "$extra"
done
echo "All test stages passed."
