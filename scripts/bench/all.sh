#!/usr/bin/env bash
# Every benchmark in one run, with the table of figures at the end: start-up to the fill on the
# screen and to the end of the first paint, in wall time and in processor time, processor time
# and memory of a session (to the first verdict, with the gauge's swing and sound, and of a
# repair, against QMovie as it comes and with its frame cache on), idle and threads, what the
# font look-up ahead saves, and the verdict times against nominal. Starts its own X server
# (Xvfb, openbox, xcompmgr) unless DISPLAY names a working one. RUNS=n changes how many runs each
# figure takes.
set -euo pipefail
here=$(dirname "$0")
source "$here/lib.sh"
bench_build tidyglow bench_bare_window bench_qmovie bench_session bench_firstpaint bench_fontlookup \
  bench_verdicttiming
bench_display
table=$(mktemp)
echo "Load average before: $(load_average) on $(nproc) cores"
for bench in start-to-screen first-paint session font-lookup; do
  echo "== $bench"
  bash "$here/$bench.sh" | tee -a "$table"
done
echo "== verdict-timing"
TIDYGLOW_X_DISPLAY=$DISPLAY bash "$here/verdict-timing.sh"
echo
echo "| Figure | Tidyglow (median) | Baseline (median) | Ratio | Goal | | Runs |"
echo "|---|---|---|---|---|---|---|"
cat "$table"
echo "Load average after: $(load_average). Ratios are of medians; spreads are interquartile ranges."
rm -f "$table"
