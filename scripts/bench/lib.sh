# Sourced by the benchmarks: building their targets, running them on a display, and the report
# line of a figure (medians of interleaved runs, their spread, the ratio against the baseline).
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=${TIDYGLOW_BENCH_BUILD:-build/test}

bench_build() { # targets...
  source scripts/build.sh
  # As the test command configures it: line tables only, which is what profiles read.
  [ -f "$BUILD/CMakeCache.txt" ] || configure tests "$BUILD"
  local log; log=$(mktemp)
  build "$BUILD" --target "$@" >"$log" 2>&1 || { cat "$log"; rm -f "$log"; return 1; }
  rm -f "$log"
}

# What is started here is stopped on exit, the last started first.
bench_cleanups=()
bench_on_exit() { # command
  bench_cleanups=("$1" "${bench_cleanups[@]}")
  trap 'for c in "${bench_cleanups[@]}"; do eval "$c"; done' EXIT
}

# A display for the window: the one given, else the test command's Xvfb with its window manager
# and compositor, started here and stopped on exit.
bench_display() {
  export DISPLAY=${DISPLAY:-${TIDYGLOW_X_DISPLAY:-}}
  if [ -z "$DISPLAY" ] || ! xdpyinfo >/dev/null 2>&1; then
    source scripts/xserver.sh
    start_xserver
    bench_on_exit stop_xserver
    export DISPLAY=$TIDYGLOW_X_DISPLAY
  fi
  # The media files go to $XDG_RUNTIME_DIR, which a desktop session keeps in memory (tmpfs);
  # so does this one where /dev/shm is at hand. On a disk, rewriting the nine files costs what
  # the disk is busy with (measured here: 2 to 38 ms), which is no figure of the program's.
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
    export XDG_RUNTIME_DIR
  fi
  echo "Media files in $XDG_RUNTIME_DIR ($(df --output=fstype "$XDG_RUNTIME_DIR" | tail -n 1))" >&2
  unset QT_QPA_PLATFORM
}

# "median q1 q3" of the numbers on standard input.
stats() {
  sort -g | awk '{a[NR]=$1} END{
    if (NR == 0) { print "nan nan nan"; exit }
    m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2
    q1 = a[int((NR+3)/4)]; q3 = a[NR+1-int((NR+3)/4)]
    print m, q1, q3 }'
}

# The value of key=value in each line of a file, one a line.
field() { # file key
  grep -o "\b$2=[^ ]*" "$1" | cut -d= -f2
}

load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# One line of the table: the figure, our median and quartiles, the baseline's, the ratio of the
# medians and whether it keeps within its goal ("-" for a baseline read without a goal). The
# spread (interquartile range / median) is the machine's noise as these runs met it.
report() { # figure unit goal ours-file baseline-file baseline-name
  local figure=$1 unit=$2 goal=$3 ours base
  ours=$(stats <"$4"); base=$(stats <"$5")
  awk -v f="$figure" -v u="$unit" -v g="$goal" -v o="$ours" -v b="$base" -v bn="$6" \
      -v n="$(wc -l <"$4")" -v la="$(load_average)" 'BEGIN{
    split(o, x, " "); split(b, y, " ")
    r = y[1] > 0 ? x[1] / y[1] : 0
    sx = x[1] > 0 ? 100 * (x[3] - x[2]) / x[1] : 0; sy = y[1] > 0 ? 100 * (y[3] - y[2]) / y[1] : 0
    goal = (g == "-") ? "-" : "<= " g "x"
    verdict = (g == "-") ? "no goal" : (r <= g + 1e-9 ? "met" : "NOT MET")
    printf "| %s | %.1f %s (IQR %.1f-%.1f, spread %.0f %%) | %s %.1f %s (IQR %.1f-%.1f, spread %.0f %%) | %.2fx | %s | %s | %d runs, load %s |\n",
      f, x[1], u, x[2], x[3], sx, bn, y[1], u, y[2], y[3], sy, r, goal, verdict, n, la }'
}

# A sound server of its own that plays into a null sink, so that the program's sounds are played
# as on a desktop (without a server the library gives up at once and the sounds cost nothing).
# Its socket is in a private folder; the server is stopped on exit. Without pulseaudio
# (scripts/deps.sh test installs it) the sounds stay silent and a note says so.
bench_sound() {
  if ! command -v pulseaudio >/dev/null; then
    echo "No pulseaudio: the sounds are not played" >&2
    return 0
  fi
  local dir; dir=$(mktemp -d)
  bench_on_exit "rm -rf '$dir'"
  HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 -L "module-null-sink sink_name=nullsink" \
    -L module-always-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
    >"$dir/log" 2>&1 &
  local pid=$!
  bench_on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true"
  local tries=0
  # The socket comes last, once the sink is there.
  until [ -S "$dir/native" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ $((tries += 1)) -gt 200 ]; then
      echo "The sound server did not start: the sounds are not played" >&2
      cat "$dir/log" >&2
      return 0
    fi
    sleep 0.1
  done
  export PULSE_SERVER=unix:$dir/native CANBERRA_DRIVER=pulse
  echo "Sounds played into a null sink ($PULSE_SERVER)" >&2
}
