#!/usr/bin/env bash
# The built program in a real X server (the test command's Xvfb with openbox and xcompmgr): the
# window maps centred at 723 x 544, shows the title bar and the content panel, drags, maximises
# and restores on a double click, minimises, and closes with exit code 0 from its close button.
set -u
program=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=${TIDYGLOW_X_DISPLAY:?the test command starts the X server}
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
failures=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
pixel() { # x y -> "r g b" of the screen
  import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tu1 | tr -s ' ' | sed 's/^ //'
}
near() { # "r g b" "r g b" tolerance
  local a=($1) b=($2) i
  for i in 0 1 2; do
    local d=$(( ${a[$i]} - ${b[$i]} )); d=${d#-}
    [ "$d" -le "$3" ] || return 1
  done
}
geometry() { # -> x y w h of the window
  xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
wait_for() { # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 20))); do "$@" && return 0; sleep 0.05; done
  return 1
}

"$program" >"$work/out.txt" 2>&1 &
pid=$!
wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the window maps" wait_for 20 find_window
[ -n "$wid" ] || { cat "$work/out.txt"; exit 1; }
sleep 0.3 # let the compositor draw the first frame

read -r x y w h <<<"$(geometry)"
check "client size 723 x 544 (got $w x $h)" [ "$w" -eq 723 -a "$h" -eq 544 ]
check "centred on the 1920 x 1080 screen (got $x, $y)" [ "$x" -eq 598 -a "$y" -eq 268 ]
# Title bar 0xFF202A2F at 0.9 over whatever the desktop shows; the panel 0xFF2F373F.
read -r br bg bb <<<"$(pixel $((x - 20)) $((y + 16)))"
expected="$(( (0x20 * 9 + br) / 10 )) $(( (0x2A * 9 + bg) / 10 )) $(( (0x2F * 9 + bb) / 10 ))"
check "title bar colour (expected $expected)" near "$(pixel $((x + 450)) $((y + 16)))" "$expected" 3
check "content panel colour" near "$(pixel $((x + 20)) $((y + 500)))" "47 55 63" 1
import -window root "$work/shot.png" 2>/dev/null && cp "$work/shot.png" "${TIDYGLOW_SHOT:-/dev/null}" 2>/dev/null

# Drag the title bar by 100, 50 (the first movement starts the drag, as a hand's would, by a pixel).
xdotool mousemove $((x + 450)) $((y + 16)) mousedown 1
sleep 0.1
xdotool mousemove $((x + 451)) $((y + 16))
sleep 0.1
xdotool mousemove $((x + 550)) $((y + 66))
sleep 0.2
xdotool mouseup 1
sleep 0.3
read -r x2 y2 _ _ <<<"$(geometry)"
dx=$((x2 - x - 100)); dy=$((y2 - y - 50))
check "dragging the title bar moves the window with the pointer (from $x,$y to $x2,$y2)" [ "${dx#-}" -le 2 -a "${dy#-}" -le 2 ]

# Double click on the title text: maximised to the screen; again: restored.
xdotool mousemove $((x2 + 100)) $((y2 + 16)) click --repeat 2 --delay 80 1
maximised() { read -r _ _ mw mh <<<"$(geometry)"; [ "$mw" -eq 1920 -a "$mh" -eq 1080 ]; }
check "a double click maximises" wait_for 5 maximised
xdotool mousemove 100 16 click --repeat 2 --delay 80 1
restored() { read -r _ _ rw rh <<<"$(geometry)"; [ "$rw" -eq 723 -a "$rh" -eq 544 ]; }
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
read -r x y _ _ <<<"$(geometry)"
xdotool mousemove $((x + 723 - 12)) $((y + 16)) click 1
ended() { ! kill -0 "$pid" 2>/dev/null; }
check "the close button ends the program" wait_for 10 ended
wait "$pid"; code=$?
check "exit code 0 (got $code)" [ "$code" -eq 0 ]
for f in DISK.gif DOUBLE.gif GAMING.gif PIE.gif GEAR.gif STATUS.gif FOUND.wav FIXED.wav COMPLETE.wav; do
  check "$f stays in the temporary folder" [ -s "$work/tidyglow/$f" ]
done
[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work/out.txt"; }
exit "$failures"
