#!/usr/bin/env bash
# The built program in a real X server (the test command's Xvfb with openbox and xcompmgr): the
# window maps centred at 723 x 544 whatever options it is given, shows the title bar and the
# content panel, drags with any button keeping the point pressed under the pointer, maximises
# and restores on a double click and from its button, minimises, and ends with exit code 0 from
# its close button or when another client destroys its window.
set -u
source "$(dirname "$0")/../support/checks.sh"
program=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=${TIDYGLOW_X_DISPLAY:?the test command starts the X server}
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

# Options Qt would act on change nothing: the program reads no command line.
"$program" -qwindowgeometry 300x200+10+10 -platform offscreen -display :7777 -style fusion -reverse \
  >"$work/out.txt" 2>&1 &
pid=$!
wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the window maps" wait_for 20 find_window
[ -n "$wid" ] || { cat "$work/out.txt"; exit 1; }
sleep 0.3 # let the compositor draw the first frame
# Qt reports start-up faults (a thread mix-up, a missing plugin) on the output only.
check "the program has written nothing to its output ($(head -c 300 "$work/out.txt"))" [ ! -s "$work/out.txt" ]

read -r x y w h <<<"$(geometry)"
check "client size 723 x 544 (got $w x $h)" [ "$w" -eq 723 -a "$h" -eq 544 ]
check "centred on the 1920 x 1080 screen (got $x, $y)" [ "$x" -eq 598 -a "$y" -eq 268 ]
# Title bar 0xFF202A2F at 0.9 over whatever the desktop shows; the panel 0xFF2F373F.
read -r br bg bb <<<"$(pixel $((x - 20)) $((y + 16)))"
expected="$(( (0x20 * 9 + br) / 10 )) $(( (0x2A * 9 + bg) / 10 )) $(( (0x2F * 9 + bb) / 10 ))"
check "title bar colour (expected $expected)" near "$(pixel $((x + 450)) $((y + 16)))" "$expected" 3
check "content panel colour" near "$(pixel $((x + 20)) $((y + 500)))" "47 55 63" 1
import -window root "$work/shot.png" 2>/dev/null && cp "$work/shot.png" "${TIDYGLOW_SHOT:-/dev/null}" 2>/dev/null

# Drag the title bar with each button: a first step of (20, 14), then on to (100, 100) from
# the press; the point pressed stays under the pointer, and the release of that button ends the
# drag (the pointer then moves on alone).
for button in 1 3 2; do
  read -r x y _ _ <<<"$(geometry)"
  xdotool mousemove $((x + 450)) $((y + 16)) mousedown $button
  sleep 0.1
  xdotool mousemove $((x + 470)) $((y + 30))
  sleep 0.1
  xdotool mousemove $((x + 550)) $((y + 116))
  sleep 0.2
  xdotool mouseup $button
  sleep 0.2
  xdotool mousemove $((x + 700)) $((y + 300))
  sleep 0.3
  read -r x2 y2 _ _ <<<"$(geometry)"
  dx=$((x2 - x - 100)); dy=$((y2 - y - 100))
  check "a drag with button $button moves the window by the pointer's travel (from $x,$y to $x2,$y2)" \
    [ "${dx#-}" -le 1 -a "${dy#-}" -le 1 ]
  # Back to the top left quarter, so the next drag stays on the screen.
  xdotool windowmove "$wid" 100 100; sleep 0.3
done
read -r x2 y2 _ _ <<<"$(geometry)"

# A click on the maximise button's leftmost column maximises (its left neighbour would minimise).
xdotool mousemove $((x2 + 627 + 48)) $((y2 + 16)) click 1
maximised() { read -r _ _ mw mh <<<"$(geometry)"; [ "$mw" -eq 1920 -a "$mh" -eq 1080 ]; }
check "the maximise button's leftmost column maximises" wait_for 5 maximised
xdotool mousemove $((1920 - 96 + 48 + 12)) 16 click 1
restored() { read -r _ _ rw rh <<<"$(geometry)"; [ "$rw" -eq 723 -a "$rh" -eq 544 ]; }
check "and restores again" wait_for 5 restored
read -r x2 y2 _ _ <<<"$(geometry)"

# Double click on the title text: maximised to the screen; again: restored.
xdotool mousemove $((x2 + 100)) $((y2 + 16)) click --repeat 2 --delay 80 1
check "a double click maximises" wait_for 5 maximised
xdotool mousemove 100 16 click --repeat 2 --delay 80 1
check "a second double click restores" wait_for 5 restored

# Minimise from its button: the window is unmapped.
read -r x y _ _ <<<"$(geometry)"
xdotool mousemove $((x + 723 - 96 + 24 + 12)) $((y + 16)) click 1
unmapped() { xwininfo -id "$wid" | grep -q 'Map State: IsUnMapped'; }
check "the minimise button unmaps the window" wait_for 5 unmapped
xdotool windowmap "$wid" 2>/dev/null; xdotool windowactivate "$wid" 2>/dev/null
mapped() { xwininfo -id "$wid" | grep -q 'Map State: IsViewable'; }
check "the window comes back" wait_for 5 mapped
sleep 0.3

# Close from its button: the process ends with exit code 0.
close_from_its_button 10
for f in DISK.gif DOUBLE.gif GAMING.gif PIE.gif GEAR.gif STATUS.gif FOUND.wav FIXED.wav COMPLETE.wav; do
  check "$f stays in the temporary folder" [ -s "$work/tidyglow/$f" ]
done
# A window destroyed by another client ends the program as a close does.
"$program" >"$work/out2.txt" 2>&1 &
pid=$!
check "the window maps again" wait_for 20 find_window
xdotool windowclose "$wid"
check "destroying the window from outside ends the program" wait_for 10 ended
wait "$pid"; code=$?
pid=""
check "exit code 0 after the window was destroyed (got $code)" [ "$code" -eq 0 ]

[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work/out.txt" "$work/out2.txt" 2>/dev/null; }
exit "$failures"
