#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest (the toolchains' CMAKE_CROSSCOMPILING_EMULATOR).
#
#   wine-run.sh PROGRAM [ARGUMENTS...]          runs it and returns its exit code
#   wine-run.sh --retry PROGRAM [ARGUMENTS...]  the same, but a run that Wine itself cut short
#                                               (see wine_cut_short) runs again, twice at most
#   wine-run.sh --init                          makes a fresh Wine prefix (once per test run)
#   wine-run.sh --stop                          ends the prefix's wineserver
#
# Wine's state lives in the build tree, in wine/ beside CMakeCache.txt: the prefix, and a HOME of
# its own, because a prefix links its user folders into HOME. The build tree is found upwards from
# the program's folder (for --init and --stop: from the working folder); TIDYGLOW_WINE_DIR
# overrides it. Wine's helper processes outlive the program and would keep CTest's output pipe
# open, so the program's output goes to a file that is printed afterwards, and stdin is /dev/null.
# TIDYGLOW_WINE_DISPLAY: the X display for a program that opens windows (none by default). Give
# it to --init too: the prefix's desktop, which shows every window, starts with the prefix and
# stays on the display it started on for as long as the prefix's server runs.
set -u

find_state() { # folder to start from
  if [ -n "${TIDYGLOW_WINE_DIR:-}" ]; then
    echo "$TIDYGLOW_WINE_DIR"
    return
  fi
  local d
  d=$(cd "$1" 2>/dev/null && pwd) || d=$PWD
  while [ "$d" != / ] && [ ! -f "$d/CMakeCache.txt" ]; do d=$(dirname "$d"); done
  if [ ! -f "$d/CMakeCache.txt" ]; then
    echo "wine-run.sh: no build tree above $1; set TIDYGLOW_WINE_DIR" >&2
    exit 2
  fi
  echo "$d/wine"
}

# The 64-bit loader starts 32-bit programs too (through the 32-bit loader, when it is installed).
wine=${TIDYGLOW_WINE:-}
if [ -z "$wine" ]; then
  for w in /usr/lib/wine/wine64 wine64 wine; do
    if command -v "$w" >/dev/null; then wine=$(command -v "$w"); break; fi
  done
fi
[ -n "$wine" ] || { echo "wine-run.sh: Wine is not installed (scripts/deps.sh windows)" >&2; exit 2; }
wineserver=$(dirname "$wine")/wineserver
command -v "$wineserver" >/dev/null || wineserver=wineserver

retry=false
if [ "${1:-}" = --retry ]; then
  retry=true
  shift
fi
case "${1:-}" in
  --init|--stop) state=$(find_state "$PWD") ;;
  "") echo "usage: wine-run.sh [--retry] PROGRAM [ARGUMENTS...] | --init | --stop" >&2; exit 2 ;;
  *) state=$(find_state "$(dirname "$1")") ;;
esac

export WINEPREFIX=$state/prefix
export HOME=$state/home
export WINEDEBUG=-all
# Wine turns file names to and from the locale's character set: without a UTF-8 locale it cannot
# create a file whose name has letters outside ASCII. The caller's locale must not decide that.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No .NET or HTML engine either: without them wineboot would offer to download them.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winepulse.drv,winealsa.drv=d;mscoree,mshtml=d"
# Console programs need no display; without one Wine starts no window system at all. A program
# with windows gets the X display named in TIDYGLOW_WINE_DISPLAY.
unset DISPLAY WAYLAND_DISPLAY
[ -n "${TIDYGLOW_WINE_DISPLAY:-}" ] && export DISPLAY=$TIDYGLOW_WINE_DISPLAY

# The prefix is ready once wineboot is through; the server writes system.reg only when it
# saves the registry, which a persistent server does later.
ready=$state/ready

init_prefix() {
  [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null
  rm -rf "$state"
  mkdir -p "$HOME" "$WINEPREFIX"
  # One server for the whole test run, ended by --stop (or a minute after the last program).
  # Debian's wineserver ends as soon as no program runs, which between two tests it often
  # does for an instant: a program that connects while that server is going down dies with
  # "wine client error" or without a word.
  if ! "$wineserver" -p60; then
    echo "wine-run.sh: the wineserver did not start" >&2
    return 1
  fi
  if ! "$wine" wineboot --init </dev/null >"$state/wineboot.log" 2>&1; then
    cat "$state/wineboot.log" >&2
    echo "wine-run.sh: wineboot --init failed" >&2
    return 1
  fi
  touch "$ready"
}

case "$1" in
  --init) init_prefix; exit ;;
  --stop) [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null; exit 0 ;;
esac

# Used on its own (not from scripts/test.d/windows.sh), the first program makes the prefix.
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$state")"
  (
    flock 9
    [ -f "$ready" ] || init_prefix
  ) 9>"$state.lock" || exit 2
fi

# Whether Wine, not the program, ended a run (exit status, output file): killed with SIGKILL,
# which the wineserver sends to a process still there half a second after its last thread
# ended (a loaded machine can take that long to end a process whose threads are busy); the
# client's connection to the wineserver lost ("wine client error"); or status 1 without a word,
# with which the client gives up when it can neither reach a wineserver nor start one. None of
# these is the program's own doing: a test program always prints, and a crash prints Wine's
# report of it and ends with the exception's status.
wine_cut_short() {
  [ "$1" -eq 137 ] || grep -q '^wine client error' "$2" || { [ "$1" -eq 1 ] && [ ! -s "$2" ]; }
}

attempts=1
$retry && attempts=3
for ((attempt = 1; ; attempt++)); do
  out=$(mktemp "$state/output.XXXXXX")
  "$wine" "$@" </dev/null >"$out" 2>&1
  rc=$?
  if [ "$rc" -ne 0 ] && [ "$attempt" -lt "$attempts" ] && wine_cut_short "$rc" "$out"; then
    # Kept beside the prefix, so that the test run can say how often it happened.
    echo "$*: Wine cut run $attempt short (exit status $rc) $(head -n 1 "$out")" >>"$state/cut-short.log"
    rm -f "$out"
    continue
  fi
  break
done
cat "$out"
rm -f "$out"
exit $rc
