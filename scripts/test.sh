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
source scripts/build.sh
# Qt for Windows, the longest step of all the first time on a machine, is built from the start
# in the background at the lowest priority, on what the Linux stages leave idle (their steps on
# one core, their tests' waits); the Windows lane's own call waits for it and then reuses it.
# Nothing is built where the cache is current. Stopped with the test command, a build goes on
# where it stopped the next time.
windows_libs=""
if ! $only_linux; then
  scripts/deps.sh windows-program
  windows_target=$(scripts/windows-target.sh)
  mkdir -p build
  # A session of its own, to be stopped as a whole. Where the kernel groups processes by session
  # for scheduling, the group is given the lowest priority as well, or it would have an equal share.
  setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null; exec nice -n 19 scripts/libs.sh "$0"' "$windows_target" \
    >"build/libs-$windows_target.log" 2>&1 &
  windows_libs=$!
fi
stop_windows_libs() {
  [ -n "$windows_libs" ] && kill -- "-$windows_libs" 2>/dev/null || true
}
# The newcomer stage, when it runs in the background (below): stopped, and its root removed, when
# the test command ends before it does.
newcomer=""
stop_newcomer() {
  [ -n "$newcomer" ] || return 0
  kill "$newcomer" 2>/dev/null || true
  wait "$newcomer" 2>/dev/null || true
}

# A private X server with a window manager and a compositor for the real-window tests, and a
# private runtime folder where the caller has none (a service, a container, env -i), which Qt
# would otherwise warn about in every test program.
source scripts/xserver.sh
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$runtime
fi
trap 'stop_newcomer; stop_windows_libs; stop_xserver; [ -z "$runtime" ] || rm -rf "$runtime"' EXIT
start_xserver

run_ctest() { # dir, extra ctest arguments...
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 "$@"
}

echo "== Build and tests"
configure tests build/test
build build/test
build build/test --target benchmarks
run_ctest build/test

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
configure asan build/asan
build build/asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1 run_ctest build/asan

# The newcomer stage spends most of its time on downloads, unpacking and one plain build inside
# its new root: it runs beside the fuzzing (which runs for a fixed time whatever it gets), the
# package and the thread tests, and is waited for before the Windows lane, whose timelines run
# on the wall clock, or at the end. Its output is shown whole when it ends.
wait_newcomer() {
  [ -n "$newcomer" ] || return 0
  local rc=0
  wait "$newcomer" || rc=$?
  newcomer=""
  echo "== newcomer (ran beside the stages above)"
  cat build/newcomer-stage.log
  [ "$rc" -eq 0 ] || { echo "test.sh: the newcomer stage failed" >&2; exit "$rc"; }
}
if [ -e scripts/test.d/newcomer.sh ]; then
  echo "== newcomer: started beside the next stages (build/newcomer-stage.log)"
  # On an X server of its own: its window must not meet the other stages' windows.
  env -u TIDYGLOW_X_DISPLAY bash scripts/test.d/newcomer.sh >build/newcomer-stage.log 2>&1 &
  newcomer=$!
fi
for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  name=$(basename "$extra" .sh)
  if $only_linux && [ "$name" = windows ]; then
    echo "== $name: left out (linux only)"
    continue
  fi
  [ "$name" != newcomer ] || continue
  [ "$name" != windows ] || wait_newcomer
  echo "== $name"
  if [ "$name" = windows ] && [ -n "$windows_libs" ]; then
    echo "(Qt and rlottie for Windows: made in the background since the start, build/libs-$windows_target.log)"
  fi
  bash "$extra"
done
wait_newcomer
[ -z "$windows_libs" ] || cat "build/libs-$windows_target.log"
echo "All test stages passed."
