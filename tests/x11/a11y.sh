#!/usr/bin/env bash
# The built program as a screen reader and a keyboard user meet it, in the test command's X
# server with a private session bus and the AT-SPI bus: the tree's names, roles and selected tab;
# a keyboard-only run that opens RAM and reaches its verdict, with the focus, selection and
# verdict announced; the focus ring after keyboard use and gone after a mouse press; a screen
# reader's Press on a page tab and on Maximize/Restore; and closing from the keyboard.
# With TIDYGLOW_SHOTS set to a folder, the tree and the screenshots are kept there.
set -u
source "$(dirname "$0")/../support/checks.sh"
program=$1
if [ -z "${TIDYGLOW_A11Y_BUS:-}" ]; then
  # The buses' daemons report every service they start; only other messages are worth showing.
  TIDYGLOW_A11Y_BUS=1 exec dbus-run-session -- bash "$0" "$@" \
    2> >(grep -Ev '^dbus-daemon\[[0-9]+\]|^SpiRegistry daemon is running' >&2)
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid="" bus="" listener=""
trap 'kill $listener $pid $bus 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=${TIDYGLOW_X_DISPLAY:?the test command starts the X server}
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
atspi() { /usr/bin/python3 "$here/atspi.py" "$1" "$pid" "${@:2}"; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
shot() { # name: the window as it stands
  read -r sx sy sw sh <<<"$(geometry)"
  import -window root -crop "${sw}x${sh}+$sx+$sy" +repage "$work/$1.png" 2>/dev/null
  [ -n "${TIDYGLOW_SHOTS:-}" ] && mkdir -p "$TIDYGLOW_SHOTS" && cp "$work/$1.png" "$TIDYGLOW_SHOTS/"
  return 0
}

# The accessibility bus, as a desktop session starts it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
a11y_bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
check "the accessibility bus is up" wait_for 10 a11y_bus_up

# A window that maps while openbox is still starting stays unmapped: wait for the manager.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
check "the window manager is up" wait_for 10 wm_up

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/out.txt" 2>&1 &
pid=$!
wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the window maps" wait_for 20 find_window
if [ -z "$wid" ]; then
  kill -0 "$pid" 2>/dev/null && echo "the program still runs: $(ps -o stat=,wchan:32= -p "$pid")" || echo "the program has ended"
  echo "--- program output"; cat "$work/out.txt"
  exit 1
fi
read -r x y _ _ <<<"$(geometry)"
xdotool mousemove $((x + 400)) $((y + 480)) # over the content panel, where hovering changes nothing

# Before the first Status verdict the sidebar is hidden, and so are its page tabs.
check "the page tabs are hidden while the sidebar is" atspi wait 10 'page tab:Status' 'not page tab:Status:showing'
check "the sidebar shows after the first verdict" atspi wait 20 'page tab:Status:showing'

atspi tree >"$work/tree.txt"
echo "--- the tree as a screen reader sees it"
cat "$work/tree.txt"
echo "---"
[ -n "${TIDYGLOW_SHOTS:-}" ] && mkdir -p "$TIDYGLOW_SHOTS" && cp "$work/tree.txt" "$TIDYGLOW_SHOTS/"
in_order() { # role, names...: the objects of that role, in the tree's order, are exactly these
  local role=$1; shift
  [ "$(grep -o "^ *$role \"[^\"]*\"" "$work/tree.txt" | sed "s/^ *$role //")" = "$(printf '"%s"\n' "$@")" ]
}
has_line() { grep -Eq "$1" "$work/tree.txt"; }
check "the window is a frame named by its caption" has_line '^frame "ZANDRIX - Tidyglow" \[.*showing'
check "four push buttons in reading order" in_order 'push button' About Minimize Maximize Close
for b in About Minimize Maximize Close; do
  check "$b is focusable and pressed by Press" has_line "^  push button \"$b\" \[.*focusable.*\] actions: Press$"
done
check "a page tab list holds the five sections in order" in_order 'page tab' Status RAM Registry Drives Gaming
check "the page tabs sit in the list" has_line '^    page tab "Gaming"'
check "Status is the selected tab" has_line '^    page tab "Status" \[.*selected'
check "no other tab is selected" bash -c "! grep -E '^    page tab \"(RAM|Registry|Drives|Gaming)\" .*[[ ]selected' '$work/tree.txt'"
check "the verdict is text in the tree" has_line '^  label "We found [0-9]+ issues!" \[.*showing'
check "no pictures or animations in the tree" bash -c "! grep -Eq '^ *(image|animation|icon|filler|canvas) ' '$work/tree.txt'"

# The keyboard alone: Tab to Status, Down to RAM, Return opens it, and its verdict comes.
/usr/bin/python3 "$here/atspi.py" events "$pid" "$work/events.txt" &
listener=$!
listening() { grep -q '^ready$' "$work/events.txt" 2>/dev/null; }
check "the event listener is ready" wait_for 10 listening
read -r x y _ _ <<<"$(geometry)"
shot before-keyboard
check "no ring before the keyboard is used (Status entry edge)" pixel_is $((x + 3)) $((y + 82)) "47 55 63"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key Tab
check "Tab focuses Status" atspi wait 5 'page tab:Status:focused'
check "the ring shows around Status" wait_for 5 pixel_is $((x + 3)) $((y + 82)) "255 255 255"
shot keyboard-ring-status
xdotool key Down
check "Down focuses RAM" atspi wait 5 'page tab:RAM:focused'
xdotool key Return
check "Return opens RAM" atspi wait 5 'page tab:RAM:selected' 'not page tab:Status:selected'
check "RAM reaches its verdict" atspi wait 15 'label:Unused RAM has been cleared:showing'
check "the ring stays on RAM" pixel_is $((x + 3)) $((y + 182)) "255 255 255"
shot keyboard-ram-verdict
announced() { grep -Fq "$1" "$work/events.txt"; }
check "the focus on Status was announced" wait_for 5 announced 'focus: page tab "Status"'
check "the focus on RAM was announced" wait_for 5 announced 'focus: page tab "RAM"'
check "RAM's selection was announced" wait_for 5 announced 'object:state-changed:selected page tab "RAM" 1'
check "the verdict was announced" wait_for 5 announced 'object:property-change:accessible-name label "Unused RAM has been cleared"'

# A mouse press takes the ring away: the window is the design again.
xdotool mousemove $((x + 400)) $((y + 480)) click 1
check "a mouse press removes the ring" wait_for 5 pixel_is $((x + 3)) $((y + 182)) "47 55 63"
shot after-mouse

# A screen reader's Press does what a click does.
atspi press 'page tab:Status'
# Status's first line shows for half a second only, which a loaded machine's reading of the tree
# can miss; RAM's verdict giving way is what stays.
check "Press on the Status tab opens Status" atspi wait 5 'page tab:Status:selected' 'not page tab:RAM:selected' \
  'not label:Unused RAM has been cleared:showing'
atspi press 'push button:Maximize'
maximised() { read -r _ _ mw mh <<<"$(geometry)"; [ "$mw" -eq 1920 -a "$mh" -eq 1080 ]; }
check "Press on Maximize maximises" wait_for 5 maximised
check "the button is then named Restore" atspi wait 5 'push button:Restore' 'not push button:Maximize'
atspi press 'push button:Restore'
restored() { read -r _ _ rw rh <<<"$(geometry)"; [ "$rw" -eq 723 -a "$rh" -eq 544 ]; }
check "Press on Restore restores" wait_for 5 restored
check "the button is named Maximize again" atspi wait 5 'push button:Maximize'

# Back round the order from RAM to Close, and space closes the window.
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key shift+Tab
check "Shift+Tab goes back to Status" atspi wait 5 'page tab:Status:focused'
xdotool key shift+Tab
check "Shift+Tab from the first section goes round to Close" atspi wait 5 'push button:Close:focused'
read -r x y _ _ <<<"$(geometry)"
check "the ring shows around Close" wait_for 5 pixel_is $((x + 723 - 21)) $((y + 16)) "255 255 255"
shot keyboard-ring-close
xdotool key space
check "space on Close ends the program" wait_for 10 ended
wait "$pid"; code=$?
pid=""
check "exit code 0 (got $code)" [ "$code" -eq 0 ]
[ "$failures" -eq 0 ] || { echo "--- events"; cat "$work/events.txt"; echo "--- program output"; cat "$work/out.txt"; }
exit "$failures"
