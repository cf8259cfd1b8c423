# Sourced by the scripts that test the program in a real window: a check that counts failures,
# polling with a deadline, and reading the screen and the window's geometry.
failures=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }
wait_for() { # seconds, command...: polls until the command succeeds or the time is up
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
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
# How many pixels of the screen area (w x h at x, y) have the colour that the awk condition on
# r, g, b (0-255) describes.
count_pixels() { # x y w h condition
  import -window root -crop "$3x$4+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3 |
    awk "{ r = \$1; g = \$2; b = \$3 } ($5) { n++ } END { print n + 0 }"
}
geometry() { # -> x y w h of the window $wid
  xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
ended() { ! kill -0 "$pid" 2>/dev/null; } # the program $pid has ended
# Clicks the close button, the last of the title bar's strip of the window $wid (when there is
# one), and checks that the program $pid ends within the given seconds with exit code 0.
close_from_its_button() { # seconds
  local x y code=255
  if [ -n "$wid" ]; then
    read -r x y _ _ <<<"$(geometry)"
    xdotool mousemove $((x + 723 - 12)) $((y + 16)) click 1
  fi
  check "the close button ends the program" wait_for "$1" ended
  ended && { wait "$pid"; code=$?; }
  pid=""
  check "exit code 0 (got $code)" [ "$code" -eq 0 ]
}
