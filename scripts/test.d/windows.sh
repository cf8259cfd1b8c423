#!/usr/bin/env bash
# The Windows lane: builds every Qt-free target and its tests with MinGW-w64, in 32 bits and
# 64 bits, and runs the tests under Wine, each build in a fresh prefix; then builds the whole
# Windows program (32 bits where this machine runs 32-bit Wine, else 64 bits; with Qt for Windows
# and rlottie built from Debian's sources and cached per machine by scripts/libs.sh) and its NSIS
# installer, and tests both under Wine in a real X server.
# Run by scripts/test.sh after the Linux tests; on its own: bash scripts/test.d/windows.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
# test: the X server and the tools of the real-window tests.
scripts/deps.sh test windows windows-program
source scripts/build.sh
start=$SECONDS

# 32-bit Windows programs need 32-bit Wine, and 32-bit Wine needs a kernel that runs 32-bit
# Linux programs; some virtual machines cannot.
can_run_32bit() { [ "$(scripts/windows-target.sh)" = i686 ]; }

lane() { # build folder, target, whether to run the tests
  local dir=$1 target=$2 run=$3
  echo "-- $dir: build"
  configure "windows-lane-$target" "$dir"
  build "$dir"
  $run || return 0
  echo "-- $dir: tests under Wine"
  (cd "$dir" && "$OLDPWD/cmake/wine-run.sh" --init)
  local rc=0
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 || rc=$?
  (cd "$dir" && "$OLDPWD/cmake/wine-run.sh" --stop)
  if [ -s "$dir/wine/cut-short.log" ]; then
    echo "-- $dir: runs that Wine cut short and that ran again:"
    cat "$dir/wine/cut-short.log"
  fi
  # Every run makes its prefix afresh; one whose tests passed is of no further use (about
  # 1.3 GB where 32-bit Wine is installed). One whose tests failed stays for a look.
  [ "$rc" -ne 0 ] || rm -rf "$dir/wine"
  return $rc
}

lane build/win64 x86_64 true
if can_run_32bit; then
  lane build/win32 i686 true
else
  echo "!! 32-bit Wine cannot run on this machine (no wine32:i386, or the kernel runs no 32-bit" \
       "programs): the 32-bit build is compiled but its tests are NOT run; the 64-bit tests stand in."
  lane build/win32 i686 false
fi
echo "Qt-free Windows tests took $((SECONDS - start)) s."

# The whole program, for the target this machine can test: the 32-bit program where 32-bit Wine
# runs, the 64-bit one where it cannot. Qt's first build takes 10 to 25 minutes on two cores; later
# runs reuse it. Run by the test command, the build started in the background at its start and this
# waits for it.
target=$(scripts/windows-target.sh)
case $target in i686) bits=32 ;; *) bits=64 ;; esac
app=build/winapp$bits
step=$SECONDS
# The first call builds what is missing, or waits for the test command's background build.
scripts/libs.sh "$target"
echo "-- Qt and rlottie for Windows ($target) ready after $((SECONDS - step)) s"
step=$SECONDS
echo "-- $app: the $bits-bit Windows program and its installer"
configure "windows-app-$target" "$app"
build "$app" --target tidyglow installer
echo "-- built in $((SECONDS - step)) s: tidyglow.exe $(du -k "$app/app/tidyglow.exe" | cut -f1) KiB," \
     "installer $(du -k "$app"/tidyglow-*-win$bits.exe | cut -f1) KiB"

# The real-window tests need the test command's X server; run alone, the lane starts its own.
source scripts/xserver.sh
start_xserver
trap stop_xserver EXIT
step=$SECONDS
echo "-- $app: the program and its installer under Wine"
# The window test keeps its screenshot of the Status verdict beside the build.
TIDYGLOW_SHOT=$PWD/$app/window-under-wine.png \
  ctest --test-dir "$app" --output-on-failure --timeout 300
# Both tests passed: their fresh prefixes go, as the Qt-free lanes' do.
rm -rf "$app/wine-window" "$app/wine-installer" "$app/wine-program-file"
echo "-- Wine tests took $((SECONDS - step)) s"
echo "Windows lane took $((SECONDS - start)) s; the Windows program tested: the $bits-bit $app/app/tidyglow.exe" \
     "($( [ "$bits" = 32 ] && echo "the program's own target" || echo "this machine runs no 32-bit programs, so the 64-bit build stands in"))."
