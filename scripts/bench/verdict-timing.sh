#!/usr/bin/env bash
# Each examination from opening its section to its verdict, in the real window, against its
# nominal time: once on a quiet machine and once with two busy processes competing (the goal is
# every verdict within 1 % of nominal either way), and Drives once more over folder paths of
# about 50 KB (the same goal, and its processor time). Needs a display (DISPLAY, or the test
# command's Xvfb through TIDYGLOW_X_DISPLAY) and a build in build/test.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build/test --target bench_verdicttiming >/dev/null
export DISPLAY=${DISPLAY:-${TIDYGLOW_X_DISPLAY:?no display}}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
unset QT_QPA_PLATFORM
build/test/tests/bench_verdicttiming idle
build/test/tests/bench_verdicttiming load
build/test/tests/bench_verdicttiming long
