#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix: a silent install (/S) puts the program
# into Program Files with a Start-menu shortcut, an uninstaller and its entry among the installed
# programs; the installed program starts and closes with exit code 0; a silent uninstall
# leaves the prefix's files, after a restart, as they were before the install (the program's own
# media files in the temporary folder aside: they stay, by design).
#
#   installer.sh WINE_RUN INSTALLER STATE_DIR
# WINE_RUN is cmake/wine-run.sh; STATE_DIR holds the fresh Wine prefix made for this test.
set -u
source "$(dirname "$0")/../support/checks.sh"
wine_run=$1 installer=$2 state=$3
export DISPLAY=${TIDYGLOW_X_DISPLAY:?the test command starts the X server}
export TIDYGLOW_WINE_DIR=$state
# Every Wine program of the test sees the display: Wine's desktop process, started by the first
# program of a session, decides for all later ones whether there is a window system.
export TIDYGLOW_WINE_DISPLAY=$DISPLAY
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; "$wine_run" --stop; rm -rf "$work"' EXIT
[ -f "$installer" ] || { echo "FAILED: no installer at $installer (build the target 'installer')"; exit 1; }

"$wine_run" --init || exit 1
drive_c=$state/prefix/drive_c
temp_windows=$("$wine_run" cmd /c echo %TEMP% | tr -d '\r' | tail -n 1)
temp=$(readlink -f "$("$wine_run" winepath -u "$temp_windows" | tr -d '\r' | tail -n 1)")
media=(DISK.gif DOUBLE.gif GAMING.gif PIE.gif GEAR.gif STATUS.gif FOUND.wav FIXED.wav COMPLETE.wav)
# Every file and folder of drive C:, except the program's own media files in the temporary folder
# and the empty folders that NSIS uninstallers leave there (~nsuN.tmp, where the uninstaller ran
# from; whatever such a folder still holds is listed).
snapshot() {
  local skip=() f
  for f in "${media[@]}"; do skip+=(! -path "$temp/$f"); done
  find "$(readlink -f "$drive_c")" -mindepth 1 "${skip[@]}" \
    ! \( -path "$temp/~nsu*.tmp" -type d -empty \) -printf '%P\n' | sort
}
snapshot >"$work/before.txt"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tidyglow'
registered() { "$wine_run" reg query "$uninstall_key" >/dev/null 2>&1; }

start=$SECONDS
"$wine_run" "$installer" /S >"$work/install.txt" 2>&1
code=$?
check "the silent install ends with exit code 0 (got $code, $((SECONDS - start)) s)" [ "$code" -eq 0 ]
folder="$drive_c/Program Files/Tidyglow"
check "the program is in Program Files\\Tidyglow" [ -f "$folder/tidyglow.exe" ]
check "the installed program is the built one" cmp -s "$folder/tidyglow.exe" "$(dirname "$installer")/app/tidyglow.exe"
check "the uninstaller is there" [ -f "$folder/Uninstall.exe" ]
shortcut=$(find "$drive_c" -path '*/Start Menu/Programs/Tidyglow/Tidyglow.lnk' | head -n 1)
check "a Start-menu shortcut Tidyglow\\Tidyglow" [ -n "$shortcut" ]
check "an entry among the installed programs" registered

# Start the installed program and close it with its own button.
"$wine_run" "C:\\Program Files\\Tidyglow\\tidyglow.exe" >"$work/out.txt" 2>&1 &
pid=$!
wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the installed program opens its window" wait_for 60 find_window
close_from_its_button 20

# The uninstaller copies itself to the temporary folder and goes on from there, so the first
# process ends early; what it leaves is checked once the folder has gone.
start=$SECONDS
"$wine_run" "$folder/Uninstall.exe" /S >"$work/uninstall.txt" 2>&1
gone() { [ ! -e "$folder" ] && ! registered; }
check "the silent uninstall removes the program folder and its entry" wait_for 60 gone
echo "   uninstalled in $((SECONDS - start)) s"
# The uninstaller's copy of itself in the temporary folder is deleted when Windows restarts, as
# the uninstaller asks; Wine's restart does the same.
"$wine_run" wineboot --restart >/dev/null 2>&1
"$wine_run" --stop
snapshot >"$work/after.txt"
check "no file of the installation is left behind, once Windows has restarted" \
  diff "$work/before.txt" "$work/after.txt"
[ "$failures" -eq 0 ] || { echo "--- installer output"; cat "$work/install.txt" "$work/uninstall.txt" "$work/out.txt" 2>/dev/null; }
exit "$failures"
