#!/usr/bin/env bash
# From starting the program to its window's fill colour showing on the screen, against a bare
# frameless Qt window of the same size (bench_bare_window), both watched on the screen by
# bench_session in interleaved runs. Goal: at most 1.25 times the bare window. A second line
# reads the program against that bare window drawing the first frame's two lines of text. A third
# reads the processor time the process used from its start to that moment against the same
# window with the text, which the machine's load hardly moves. Goal: at most 1.15 times.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
runs=${RUNS:-15}
bench_build tidyglow bench_bare_window bench_session
bench_display
work=$(mktemp -d)
for _ in $(seq "$runs"); do
  "$BUILD/tests/bench_session" "$BUILD/app/tidyglow" >>"$work/ours"
  "$BUILD/tests/bench_session" "$BUILD/tests/bench_bare_window" >>"$work/base"
  "$BUILD/tests/bench_session" "$BUILD/tests/bench_bare_window" text >>"$work/text"
done
for kind in ours base text; do
  field "$work/$kind" fill_ms >"$work/$kind.ms"
  field "$work/$kind" fill_cpu_ms >"$work/$kind.cpu"
done
report "start -> the window's fill on screen" ms 1.25 "$work/ours.ms" "$work/base.ms" "bare window"
report "start -> the window's fill on screen" ms - "$work/ours.ms" "$work/text.ms" "bare window with the text"
report "CPU from start -> the window's fill on screen" ms 1.15 "$work/ours.cpu" "$work/text.cpu" "bare window with the text"
rm -rf "$work"
