#!/usr/bin/env bash
# From the start of main() to the end of the window's first paint, the program's window against
# a bare frameless Qt window (all inside bench_firstpaint), in interleaved runs. Goal: at most
# 1.25 times the bare window. A second line reads the program against that bare window drawing
# the first frame's two lines of text, which is what showing any text first costs. A third reads
# the processor time of the whole process (all its threads, from its start) to that moment
# against the same window with the text: unlike wall time it hardly moves with the machine's
# load. Goal: at most 1.15 times.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# A run takes some 0.2 s. On a shared machine the ratio of medians of 15 runs moved by up to
# 0.07 from one batch to the next, as much as the margin to the goal; more runs steady it.
runs=${RUNS:-41}
bench_build bench_firstpaint
bench_display
work=$(mktemp -d)
for _ in $(seq "$runs"); do
  "$BUILD/tests/bench_firstpaint" tidyglow >>"$work/ours"
  "$BUILD/tests/bench_firstpaint" bare >>"$work/base"
  "$BUILD/tests/bench_firstpaint" text >>"$work/text"
done
for kind in ours base text; do
  field "$work/$kind" paint_ms >"$work/$kind.ms"
  field "$work/$kind" paint_cpu_ms >"$work/$kind.cpu"
done
report "start of main() -> end of first paint" ms 1.25 "$work/ours.ms" "$work/base.ms" "bare window"
report "start of main() -> end of first paint" ms - "$work/ours.ms" "$work/text.ms" "bare window with the text"
report "CPU from start -> end of first paint" ms 1.15 "$work/ours.cpu" "$work/text.cpu" "bare window with the text"
rm -rf "$work"
