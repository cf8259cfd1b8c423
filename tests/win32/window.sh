#!/usr/bin/env bash
# The Windows program under Wine in a real X server (the test command's Xvfb with openbox and
# xcompmgr), all in one Wine prefix:
# - a first run: its window maps with the caption from its version block at 723 x 544, the Status
#   examination ends in its yellow verdict with the sidebar shown, RAM ends in its green verdict;
#   the About box shows the title, version and maker's web address with one OK button; the
#   Registry repair shows key names this test added two levels under HKCU\Software and none of
#   the third level below them; the Drives repair shows C:\ folder paths that end in exactly one
#   backslash; the close button ends the process with exit code 0, and the nine media files are in
#   the user's temporary folder of the Windows side;
# - a run whose temporary folder cannot take PIE.gif (a folder of that name stands there): the
#   "Application Error" box, no window, only the three files before PIE.gif written, exit code 1;
# - a run at 144 DPI: the window is 1085 x 816.
# The texts on screen are read from the message boxes' own copy of their text (Ctrl+C puts
# caption, text and buttons on the clipboard) and, for the step line, by OCR.
#
#   window.sh WINE_RUN PROGRAM STATE_DIR WEB_ADDRESS
# WINE_RUN is cmake/wine-run.sh; STATE_DIR holds a fresh Wine prefix made for this test;
# WEB_ADDRESS is the maker's web address the build puts in the About text.
# TIDYGLOW_SHOT, when set, receives a screenshot of the window with its Status verdict.
set -u
source "$(dirname "$0")/../support/checks.sh"
source "$(dirname "$0")/../support/screentext.sh"
wine_run=$1 program=$2 state=$3 web_address=$4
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

# Registry keys for the Registry repair, two levels under HKCU\Software, each with a key of the
# third level below it, which the repair must never show: one import of a REGEDIT4 file.
# The program reads them at its start.
{
  echo REGEDIT4
  for i in $(seq -w 1 300); do
    printf '\n[HKEY_CURRENT_USER\\Software\\Tidyglow check\\Second level %s]\n' "$i"
    printf '\n[HKEY_CURRENT_USER\\Software\\Tidyglow check\\Second level %s\\Third level]\n' "$i"
  done
} >"$work/keys.reg"
check "the test's registry keys are added" "$wine_run" reg import "$("$wine_run" winepath -w "$work/keys.reg" | tr -d '\r' | tail -n 1)"
# Folders on C: with short paths, so that the Drives repair shows C:\ paths on one line for a while.
drive_c=$state/prefix/drive_c
for i in $(seq -w 1 300); do mkdir -p "$drive_c/Tidyglow check/Folder $i"; done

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

# A message box's text as the box itself copies it (Ctrl+C): caption, text and buttons between
# dashed lines, carriage returns dropped.
box_text() { # window
  # xclip stays to serve what it was given: it must not hold this function's output open.
  xclip -selection clipboard </dev/null >/dev/null 2>&1
  local copied=""
  # A box that has just mapped may not take keys yet: the copy is asked for again until it comes.
  copy() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key ctrl+c
    sleep 0.2
    copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
    [ -n "$copied" ]
  }
  wait_for 15 copy "$1"
  printf '%s\n' "$copied"
}
find_box() { # caption; sets $box
  box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1); [ -n "$box" ]
}
box_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# About, the first button of the title bar's strip.
xdotool mousemove $((x + 723 - 84)) $((y + 16)) click 1
box=""
check "the About button opens a box captioned Information" wait_for 20 find_box Information
if [ -n "$box" ]; then
  expected=$(printf -- '%s\nInformation\n%s\nZANDRIX - Tidyglow 1.2\n\n%s\n%s\nOK   \n%s' \
    "$(printf -- '-%.0s' {1..27})" "$(printf -- '-%.0s' {1..27})" "$web_address" \
    "$(printf -- '-%.0s' {1..27})" "$(printf -- '-%.0s' {1..27})")
  about=$(box_text "$box")
  check "the About text: title, version, an empty line, the web address; one OK button" \
    [ "$about" = "$expected" ]
  [ "$about" = "$expected" ] || printf 'got:\n%s\n' "$about"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  check "Return closes the About box" wait_for 10 box_gone Information
fi

# The step line (500 wide at 47.5, 340.8 of the content panel right of the sidebar), three lines
# high for a text that wraps; the verdict line lies inside the same area. Captures it and reads
# it until the verdict shows, until the given command succeeds, or for at most the given
# seconds. Every capture that holds one line of text adds that line to the file; the lines of
# wrapped text are left out.
green_verdict() { [ "$(count_pixels $(band) "$green")" -gt 150 ]; }
sample_step_line() { # seconds file stop-command...
  local deadline=$((SECONDS + $1)) file=$2 shot=$work/step.png lines n=0
  shift 2
  : >"$file"
  while [ "$SECONDS" -lt "$deadline" ]; do
    n=$((n + 1))
    capture $((x + 175)) $((y + 373)) 500 72 "$shot"
    [ "$(count_in_capture "$shot" "$green")" -gt 150 ] && break
    lines=$(read_text "$shot")
    [ "$(printf '%s\n' "$lines" | grep -c .)" -eq 1 ] && printf '%s\n' "$lines" >>"$file"
    "$@" && break
  done
  echo "   $n captures, $(grep -c . "$file") of one line"
}

# Registry, the third section: the key names appear from the list's seventh entry on, one per
# 10 ms; the whole run is read, so that a key of the third level would be seen.
xdotool mousemove $((x + 64)) $((y + 282)) click 1
check "opening Registry takes the RAM verdict away" wait_for 10 not green_verdict
sample_step_line 60 "$work/registry.txt" false
check "the Registry repair shows a key the test added two levels under HKCU\\Software" \
  grep -Eq '^Examining key Second level [0-9]{3}$' "$work/registry.txt"
check "the Registry repair never shows a key of the third level" not grep -q 'Third' "$work/registry.txt"
check "the Registry repair ends in a green verdict" wait_for 30 green_verdict

# Drives, the fourth section: the folders of C: come first, then those of the other drives.
# Reading stops once three C:\ paths have been read on one line; should a run end before one
# was read, Drives is opened again, three runs at most.
c_paths() { grep -E '^Examining directory C:' "${1:-$work/drives.txt}"; }
three_c_paths_in() { [ "$(c_paths "$1" | grep -c .)" -ge 3 ]; }
: >"$work/drives.txt"
for run in 1 2 3; do
  xdotool mousemove $((x + 64)) $((y + 382)) click 1
  check "opening Drives takes the previous verdict away" wait_for 10 not green_verdict
  sample_step_line 60 "$work/drives-$run.txt" three_c_paths_in "$work/drives-$run.txt"
  cat "$work/drives-$run.txt" >>"$work/drives.txt"
  [ -n "$(c_paths)" ] && break
done
check "the Drives repair shows C:\\ folder paths" [ -n "$(c_paths)" ]
check "each C:\\ path ends in exactly one backslash, with no two in a row" \
  not grep -Ev '^Examining directory C:(\\[^\\]+)+\\$' <(c_paths)
echo "--- the step lines read"; cat "$work/registry.txt" "$work/drives.txt" | sort -u | head -n 40

# Close from its own button, the last of the title bar's strip.
close_from_its_button 20
for f in DISK.gif DOUBLE.gif GAMING.gif PIE.gif GEAR.gif STATUS.gif FOUND.wav FIXED.wav COMPLETE.wav; do
  check "$f in the temporary folder, equal to the committed file" \
    cmp -s "$temp/$f" "$(dirname "$0")/../../assets/media/$f"
done
[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work/out.txt"; }

echo "-- a temporary folder that cannot take PIE.gif"
# As root, file modes stop no write; a folder named PIE.gif does: no file can be made in its place.
# TEMP and TMP of the Windows side come from the user's environment in the registry.
blocked_windows="$temp_windows\\blocked"
mkdir -p "$temp/blocked/PIE.gif"
set_temp() { local v; for v in TEMP TMP; do "$wine_run" reg add 'HKCU\Environment' /v $v /t REG_SZ /d "$1" /f >/dev/null; done; }
set_temp "$blocked_windows"
"$wine_run" "$program" >"$work/out-blocked.txt" 2>&1 &
pid=$!
box=""
check "an Application Error box shows" wait_for 60 find_box "Application Error"
if [ -n "$box" ]; then
  check "it names the file that cannot be made" \
    grep -qF "Cannot create file \"$blocked_windows\\PIE.gif\"" <(box_text "$box")
  check "no window of the program shows" not find_window
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
fi
check "the program ends once the box is dismissed" wait_for 20 ended
code=255
ended && { wait "$pid"; code=$?; }
pid=""
check "exit code 1 (got $code)" [ "$code" -eq 1 ]
written=$(cd "$temp/blocked" && find . -maxdepth 1 -type f -printf '%f\n' | sort | tr '\n' ' ')
check "only the three files before PIE.gif are written (got $written)" [ "$written" = "DISK.gif DOUBLE.gif GAMING.gif " ]
set_temp "$temp_windows"

echo "-- 144 DPI"
# The setting takes effect with a new wineserver.
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
"$wine_run" --stop
"$wine_run" "$program" >"$work/out-dpi.txt" 2>&1 &
pid=$!
wid=""
check "the window maps at 144 DPI" wait_for 60 find_window
if [ -n "$wid" ]; then
  read -r x y w h <<<"$(geometry)"
  check "client size 1085 x 816 at 144 DPI (got $w x $h)" [ "$w" -eq 1085 -a "$h" -eq 816 ]
  # The close button, scaled by 1.5 like the rest.
  xdotool mousemove $((x + w - 18)) $((y + 24)) click 1
fi
check "the close button ends the program" wait_for 20 ended
code=255
ended && { wait "$pid"; code=$?; }
pid=""
check "exit code 0 (got $code)" [ "$code" -eq 0 ]
[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work"/out-*.txt; }
exit "$failures"
