#!/usr/bin/env bash
# The Windows program under Wine in a real X server (the test command's Xvfb with openbox and
# xcompmgr): its window maps with the caption from its version block at 723 x 544, the Status
# examination ends in its yellow verdict with the sidebar shown, RAM ends in its green verdict,
# the close button ends the process with exit code 0, and the nine media files are in the user's
# temporary folder of the Windows side.
#
#   window.sh WINE_RUN PROGRAM STATE_DIR
# WINE_RUN is cmake/wine-run.sh; STATE_DIR holds a fresh Wine prefix made for this test.
# TIDYGLOW_SHOT, when set, receives a screenshot of the window with its Status verdict.
set -u
source "$(dirname "$0")/../support/checks.sh"
wine_run=$1 program=$2 state=$3
export DISPLAY=${TIDYGLOW_X_DISPLAY:?the test command starts the X server}
export TIDYGLOW_WINE_DIR=$state
# The prefix's desktop starts with the prefix and keeps the display it started on.
export TIDYGLOW_WINE_DISPLAY=$DISPLAY
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; "$wine_run" --stop; rm -rf "$work"' EXIT

echo "-- a fresh Wine prefix"
start=$SECONDS
"$wine_run" --init || exit 1
echo "   ready in $((SECONDS - start)) s"
# Where the Windows side keeps the user's temporary files, as Wine reports it.
temp_windows=$("$wine_run" cmd /c echo %TEMP% | tr -d '\r' | tail -n 1)
temp=$("$wine_run" winepath -u "$temp_windows" | tr -d '\r' | tail -n 1)
echo "   temporary folder $temp_windows = $temp"
check "Wine names a temporary folder" [ -d "$temp" ]

start=$SECONDS
"$wine_run" "$program" >"$work/out.txt" 2>&1 &
pid=$!
wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the window maps with the caption ZANDRIX - Tidyglow" wait_for 60 find_window
[ -n "$wid" ] || { cat "$work/out.txt"; exit 1; }
echo "   window after $((SECONDS - start)) s"

read -r x y w h <<<"$(geometry)"
check "client size 723 x 544 (got $w x $h)" [ "$w" -eq 723 -a "$h" -eq 544 ]
check "centred on the 1920 x 1080 screen (got $x, $y)" [ "$((x - 598))" -ge -1 -a "$((x - 598))" -le 1 -a "$((y - 268))" -ge -1 -a "$((y - 268))" -le 1 ]

# The verdict line: the width of the content panel right of the sidebar, 35 high from
# 32 + 374.4 (the title bar, then the verdict's place under the gauge). Its text is pure yellow
# (Status) or pure green (a repair); the gauge's yellow marks end above it.
band() { echo "$((x + 128)) $((y + 400)) 595 60"; }
yellow='r > 230 && g > 230 && b < 60'
green='r < 60 && g > 230 && b < 60'
# The sidebar shows once the first verdict is there: the RAM section in the sidebar's colour
# 0xFF22282D where the content panel (0xFF2F373F) stood.
sidebar_shown() { near "$(pixel $((x + 10)) $((y + 182)))" "34 40 45" 2; }
status_verdict() { [ "$(count_pixels $(band) "$yellow")" -gt 150 ] && sidebar_shown; }
check "the Status examination ends in a yellow verdict, the sidebar shown" wait_for 40 status_verdict
echo "   Status verdict after $((SECONDS - start)) s"
check "no green verdict yet" [ "$(count_pixels $(band) "$green")" -eq 0 ]
import -window root -crop "${w}x${h}+$x+$y" "$work/shot.png" 2>/dev/null &&
  cp "$work/shot.png" "${TIDYGLOW_SHOT:-/dev/null}" 2>/dev/null

# RAM, the second section of the sidebar (y 132 to 232 of the window).
xdotool mousemove $((x + 64)) $((y + 182)) click 1
ram_verdict() { [ "$(count_pixels $(band) "$green")" -gt 150 ]; }
check "RAM ends in a green verdict" wait_for 40 ram_verdict
check "the yellow verdict is gone" [ "$(count_pixels $(band) "$yellow")" -eq 0 ]

# Close from its own button, the last of the title bar's strip.
close_from_its_button 20
for f in DISK.gif DOUBLE.gif GAMING.gif PIE.gif GEAR.gif STATUS.gif FOUND.wav FIXED.wav COMPLETE.wav; do
  check "$f in the temporary folder, equal to the committed file" \
    cmp -s "$temp/$f" "$(dirname "$0")/../../assets/media/$f"
done
[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work/out.txt"; }
exit "$failures"
