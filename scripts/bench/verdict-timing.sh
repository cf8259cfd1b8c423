#!/usr/bin/env bash
# Each examination from opening its section to its verdict, in the real window, against its
# nominal time (the goal is every verdict within 1 % of nominal).
#
#   verdict-timing.sh        the Linux program, once on a quiet machine and once with two busy
#                            processes competing, and Drives once more over folder paths of about
#                            50 KB (with its processor time); needs a build in build/test, or
#                            in the tree TIDYGLOW_BENCH_BUILD names, as the other benchmarks
#   verdict-timing.sh wine   the Windows program under Wine (quiet machine only); needs the
#                            Windows program's build tree that the Windows lane makes
#                            (build/winapp32, or build/winapp64 where 32-bit Wine cannot run)
# Both need a display: DISPLAY, or the test command's Xvfb through TIDYGLOW_X_DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/../.."
export DISPLAY=${DISPLAY:-${TIDYGLOW_X_DISPLAY:?no display}}
if [ "${1:-}" = wine ]; then
  app=build/winapp$( [ "$(scripts/windows-target.sh)" = i686 ] && echo 32 || echo 64)
  cmake --build "$app" --target bench_verdicttiming >/dev/null
  # A prefix of its own beside the build, made afresh, with the display for the window.
  export TIDYGLOW_WINE_DIR=$PWD/$app/wine-bench TIDYGLOW_WINE_DISPLAY=$DISPLAY
  cmake/wine-run.sh --init
  trap 'cmake/wine-run.sh --stop' EXIT
  cmake/wine-run.sh "$app/bench_verdicttiming.exe" idle | tr -d '\r'
  exit
fi
build=${TIDYGLOW_BENCH_BUILD:-build/test}
cmake --build "$build" --target bench_verdicttiming >/dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
unset QT_QPA_PLATFORM
"$build/tests/bench_verdicttiming" idle
"$build/tests/bench_verdicttiming" load
"$build/tests/bench_verdicttiming" long
