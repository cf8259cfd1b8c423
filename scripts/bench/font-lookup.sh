#!/usr/bin/env bash
# What the font look-up ahead of the application object saves (toolkit/fontlookup.h): from the
# start to the first label text measured, with the look-up against without it, in interleaved
# runs; and the wait for that measure once the application has connected. Wall time: the saving
# is time the first label does not wait, while the look-up's own thread costs processor time.
# Measured on two cores at a load of 2.2 (21 runs, twice): start to first measure 34.7 and 34.8
# against 37.9 and 37.2 ms (0.92x, 0.93x, quartiles overlapping); the wait after connecting 2.7
# and 3.2 against 11.8 and 9.8 ms. Under a load of 7 the start to the first measure was not
# shorter (108 against 89 ms, spreads over 50 %): the look-up then competes with the connection.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
runs=${RUNS:-15}
bench_build bench_fontlookup
bench_display
work=$(mktemp -d)
for _ in $(seq "$runs"); do
  "$BUILD/tests/bench_fontlookup" ahead >>"$work/ahead"
  "$BUILD/tests/bench_fontlookup" plain >>"$work/plain"
done
field "$work/ahead" measured_ms >"$work/ahead.ms"
field "$work/plain" measured_ms >"$work/plain.ms"
field "$work/ahead" waited_ms >"$work/ahead.wait"
field "$work/plain" waited_ms >"$work/plain.wait"
report "start -> first text measured, fonts looked up ahead" ms - "$work/ahead.ms" "$work/plain.ms" "without"
report "connected -> first text measured, fonts looked up ahead" ms - "$work/ahead.wait" "$work/plain.wait" "without"
rm -rf "$work"
