#!/usr/bin/env bash
# A start-up that cannot write its media: the "Application Error" box carries the error, the
# window is never shown, the files before the failing one stay and the later ones are not
# written, and once the box is dismissed the program ends with exit code 1. Without any display,
# or with one that does not answer, the program says so in one sentence and ends with exit code 1.
set -u
source "$(dirname "$0")/../support/checks.sh"
program=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# No display at all.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1); code=$?
check "no display: exit code 1 (got $code)" [ "$code" -eq 1 ]
check "no display: one clear sentence ($out)" [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 -a -n "$out" ]

# A display that is named but does not answer: the same sentence and exit code, and not one
# media file in place (they are written while the display is tried, and put in place only
# once the window is made).
n=7777; while [ -e "/tmp/.X11-unix/X$n" ] || DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; do n=$((n + 1)); done
mkdir -m 700 "$work/dead"
out2=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n" XDG_RUNTIME_DIR="$work/dead" "$program" 2>&1); code=$?
check "unreachable display: exit code 1 (got $code)" [ "$code" -eq 1 ]
check "unreachable display: the same sentence ($out2)" [ "$out2" = "$out" ]
written=$(find "$work/dead" -type f | wc -l)
check "unreachable display: no file written ($written)" [ "$written" -eq 0 ]

export DISPLAY=${TIDYGLOW_X_DISPLAY:?the test command starts the X server}
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
mkdir -m 700 "$work/tidyglow" "$work/tidyglow/PIE.gif" # a folder where the file should go
"$program" >"$work/out.txt" 2>&1 &
pid=$!
box=""
find_box() { box=$(xdotool search --onlyvisible --name '^Application Error$' 2>/dev/null | head -n 1); [ -n "$box" ]; }
check "the Application Error box appears" wait_for 20 find_box
check "the main window is never shown" [ -z "$(xdotool search --onlyvisible --name 'Tidyglow' 2>/dev/null)" ]
for f in DISK.gif DOUBLE.gif GAMING.gif; do check "$f was written before the failure" [ -s "$work/tidyglow/$f" ]; done
for f in GEAR.gif STATUS.gif FOUND.wav FIXED.wav COMPLETE.wav; do check "$f was not written" [ ! -e "$work/tidyglow/$f" ]; done
[ -n "$box" ] && xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
check "dismissing the box ends the program" wait_for 10 ended
wait "$pid"; code=$?
pid=""
check "exit code 1 (got $code)" [ "$code" -eq 1 ]

# A write that stops partway (here at a file size limit) gives the short "Stream write error";
# the window manager must still show the box's title whole beside its buttons. Openbox draws
# "Application Error" in about 110 pixels, with an icon and three buttons of about 80 more.
rm -rf "$work/tidyglow"
(trap '' XFSZ; ulimit -f 100; exec "$program") >"$work/out.txt" 2>&1 &
pid=$!
check "a failed write shows the Application Error box" wait_for 20 find_box
box_width=$(xwininfo -id "$box" 2>/dev/null | awk '/Width:/{print $NF}')
check "the box is wide enough for its title (${box_width:-?} pixels)" [ "${box_width:-0}" -ge 240 ]
import -window root "$work/box.png" 2>/dev/null && cp "$work/box.png" "${TIDYGLOW_BOX_SHOT:-/dev/null}" 2>/dev/null
[ -n "$box" ] && xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
check "dismissing it ends the program" wait_for 10 ended
wait "$pid"; code=$?
pid=""
check "exit code 1 after the failed write (got $code)" [ "$code" -eq 1 ]
[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work/out.txt"; }
exit "$failures"
