#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest (the toolchains' CMAKE_CROSSCOMPILING_EMULATOR).
#
#   wine-run.sh PROGRAM [ARGUMENTS...]  runs it and returns its exit code
#   wine-run.sh --init                  makes a fresh Wine prefix (once per test run)
#   wine-run.sh --stop                  ends the prefix's wineserver
#
# Wine's state lives in the build tree, in wine/ beside CMakeCache.txt: the prefix, and a HOME of
# its own, because a prefix links its user folders into HOME. The build tree is found upwards from
# the program's folder (for --init and --stop: from the working folder); TIDYGLOW_WINE_DIR
# overrides it. Wine's helper processes outlive the program and would keep CTest's output pipe
# open, so the program's output goes to a file that is printed afterwards, and stdin is /dev/null.
# TIDYGLOW_WINE_DISPLAY: the X display for a program that opens windows (none by default).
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

case "${1:-}" in
  --init|--stop) state=$(find_state "$PWD") ;;
  "") echo "usage: wine-run.sh PROGRAM [ARGUMENTS...] | --init | --stop" >&2; exit 2 ;;
  *) state=$(find_state "$(dirname "$1")") ;;
esac

export WINEPREFIX=$state/prefix
export HOME=$state/home
export WINEDEBUG=-all
# No .NET or HTML engine either: without them wineboot would offer to download them.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winepulse.drv,winealsa.drv=d;mscoree,mshtml=d"
# Console programs need no display; without one Wine starts no window system at all. A program
# with windows gets the X display named in TIDYGLOW_WINE_DISPLAY.
unset DISPLAY WAYLAND_DISPLAY
[ -n "${TIDYGLOW_WINE_DISPLAY:-}" ] && export DISPLAY=$TIDYGLOW_WINE_DISPLAY

init_prefix() {
  [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null
  rm -rf "$state"
  mkdir -p "$HOME"
  if ! "$wine" wineboot --init </dev/null >"$state/wineboot.log" 2>&1; then
    cat "$state/wineboot.log" >&2
    echo "wine-run.sh: wineboot --init failed" >&2
    return 1
  fi
}

case "$1" in
  --init) init_prefix; exit ;;
  --stop) [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null; exit 0 ;;
esac

# Used on its own (not from scripts/test.d/windows.sh), the first program makes the prefix.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$state")"
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || init_prefix
  ) 9>"$state.lock" || exit 2
fi

out=$(mktemp "$state/output.XXXXXX")
"$wine" "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
