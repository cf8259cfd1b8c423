#!/usr/bin/env bash
# A whole session watched on the screen by bench_session, in interleaved runs: the program, a
# QMovie in a QLabel with a line changing every 500 ms showing the same GIFs (bench_qmovie), the
# same with QMovie's frame cache on (QMovie::CacheAll, read beside the default), and
# the bare window (bench_bare_window). Figures: processor time from the start to the first
# verdict and of one RAM repair (goal: at most the QMovie program's); processor time from the
# start until the gauge has swung to its rest and the verdict's sound has played, 1.5 s after the
# verdict, which the QMovie program, showing no gauge and playing no sound, spends idle (no
# goal: it says what the gauge and the sound add); peak memory after the
# first verdict (goal: at most 1.5 times the bare window's), 10 s idle with the verdict shown
# (goal: no processor time, no wake-up) and the threads then. The program's sounds are played
# into a sound server of the benchmark's own (bench_sound), so their cost is in its figures.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
runs=${RUNS:-7}
bench_build tidyglow bench_bare_window bench_qmovie bench_session
bench_display
bench_sound
work=$(mktemp -d)
for _ in $(seq "$runs"); do
  "$BUILD/tests/bench_session" --idle --repair "$BUILD/app/tidyglow" >>"$work/ours"
  "$BUILD/tests/bench_session" --repair "$BUILD/tests/bench_qmovie" "$PWD/assets/media" >>"$work/movie"
  BENCH_QMOVIE_CACHE=all "$BUILD/tests/bench_session" --repair "$BUILD/tests/bench_qmovie" "$PWD/assets/media" \
    >>"$work/cached"
  "$BUILD/tests/bench_session" "$BUILD/tests/bench_bare_window" >>"$work/bare"
done
if grep -h error= "$work"/ours "$work"/movie "$work"/cached "$work"/bare; then exit 1; fi
for key in verdict_cpu_ms swing_cpu_ms repair_cpu_ms hwm_kb idle_cpu_ms idle_wakeups threads; do
  field "$work/ours" $key >"$work/ours.$key"
  field "$work/movie" $key >"$work/movie.$key" || true
  field "$work/cached" $key >"$work/cached.$key" || true
  field "$work/bare" $key >"$work/bare.$key" || true
done
report "CPU from start to the first verdict" ms 1.0 "$work/ours.verdict_cpu_ms" "$work/movie.verdict_cpu_ms" "QMovie"
report "CPU from start to the first verdict" ms - "$work/ours.verdict_cpu_ms" "$work/cached.verdict_cpu_ms" "QMovie, CacheAll"
report "CPU from start to the first verdict, the gauge's swing and sound" ms - "$work/ours.swing_cpu_ms" \
  "$work/movie.swing_cpu_ms" "QMovie"
report "CPU from start to the first verdict, the gauge's swing and sound" ms - "$work/ours.swing_cpu_ms" \
  "$work/cached.swing_cpu_ms" "QMovie, CacheAll"
report "CPU of one RAM repair (click to verdict)" ms 1.0 "$work/ours.repair_cpu_ms" "$work/movie.repair_cpu_ms" "QMovie"
report "CPU of one RAM repair (click to verdict)" ms - "$work/ours.repair_cpu_ms" "$work/cached.repair_cpu_ms" "QMovie, CacheAll"
awk '{print $1 / 1024}' "$work/ours.hwm_kb" >"$work/ours.hwm"
awk '{print $1 / 1024}' "$work/bare.hwm_kb" >"$work/bare.hwm"
report "peak RSS after the first verdict" MB 1.5 "$work/ours.hwm" "$work/bare.hwm" "bare window"
idle_cpu=$(sort -g "$work/ours.idle_cpu_ms" | tail -n 1)
idle_wake=$(sort -g "$work/ours.idle_wakeups" | tail -n 1)
verdict=$([ "$idle_cpu" = 0.000 ] && [ "$idle_wake" = 0 ] && echo met || echo "NOT MET")
echo "| idle 10 s with the verdict shown | worst of $runs runs: $idle_cpu ms CPU, $idle_wake wake-ups | - | - | 0 and 0 | $verdict | $runs runs, load $(load_average) |"
echo "| threads at idle | $(stats <"$work/ours.threads" | cut -d' ' -f1): $(field "$work/ours" thread_names | tail -n 1) | bare window $(stats <"$work/bare.threads" | cut -d' ' -f1): $(field "$work/bare" thread_names | tail -n 1) | - | only what works | see names | $runs runs |"
rm -rf "$work"
