#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix. On Windows 7 it refuses, with a message
# box or, when silent, only its exit code, and changes no file and no registry key. On Windows 10
# a silent install (/S) puts the program into Program Files with a Start-menu shortcut, an
# uninstaller and its entry among the installed programs; the installed program starts and
# closes with exit code 0; a silent uninstall leaves the prefix's files and registry (HKLM and
# HKCU, in both views), after a restart, as they were before the install (the program's own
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
# Both roots the installer may write to, each in its 64-bit and its 32-bit view, as reg.exe
# exports them: one line per key and per value, the value's line led by its key. Left out is what
# Wine itself rewrites as programs start their display, input, network or services: the hardware
# tree, the devices (display adapters with their driver date, the X server's mouse and keyboard
# as they come and go), the services' counter, the network cards, and the system parameters Wine
# keeps for the session (the mouse's, once a program has asked). A view that cannot be read (a
# pure 32-bit prefix) says so, before and after alike.
registry() {
  local root view file=$work/export.reg windows
  windows=$("$wine_run" winepath -w "$file" | tr -d '\r' | tail -n 1)
  for root in HKLM HKCU; do
    for view in 64 32; do
      if "$wine_run" reg export "$root" "$windows" /y /reg:$view >/dev/null 2>&1; then
        iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | awk -v view="$root $view" '
          /^\[/ { key = $0; skip = key ~ /^\[HKEY_LOCAL_MACHINE\\(Hardware|System\\CurrentControlSet\\(Control\\(Class\\\{4D36E968-E325-11CE-BFC1-08002BE10318\}|DeviceClasses|Video|ServiceCurrent)|Enum)|Software\\(Wow6432Node\\)?Microsoft\\Windows NT\\CurrentVersion\\NetworkCards)(\\|\])|^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters(\\|\])/ }
          skip || /^$/ { next }
          /^\[/ { print view ": " key; next }
          { print view ": " key " " $0 }'
      else
        echo "$root $view: cannot be read"
      fi
    done
  done
  rm -f "$file"
}
# A 32-bit installer on 64-bit Windows installs into Program Files (x86), and its keys under
# HKLM\Software go to the registry's 32-bit view.
program_files="Program Files"
installer_view=64
if file -b "$installer" | grep -q '^PE32 '; then
  installer_view=32
  [ -d "$drive_c/Program Files (x86)" ] && program_files="Program Files (x86)"
fi
folder="$drive_c/$program_files/Tidyglow"
# The system's code for "requires a newer version of Windows", as Wine's exit status carries it.
too_old=$((1150 % 256))

echo "-- on Windows 7"
"$wine_run" winecfg -v win7 >/dev/null 2>&1
check "Wine plays Windows 7" bash -c "'$wine_run' cmd /c ver | grep -q 'Windows 6.1'"
snapshot >"$work/before.txt"
registry >"$work/registry-before.txt"
"$wine_run" "$installer" /S >"$work/install.txt" 2>&1
code=$?
check "a silent install refuses with exit code $too_old (got $code)" [ "$code" -eq "$too_old" ]
# Shown, the installer says why in a message box before its first page, and ends when it is closed.
"$wine_run" "$installer" >>"$work/install.txt" 2>&1 &
pid=$!
box=""
find_box() { box=$(xdotool search --onlyvisible --name 'Tidyglow.*Setup' 2>/dev/null | head -n 1); [ -n "$box" ]; }
check "shown, it opens a message box" wait_for 60 find_box
[ -n "$box" ] && { timeout 10 xdotool windowactivate --sync "$box"; xdotool key Return; } 2>/dev/null
check "which ends the installer when closed" wait_for 30 ended
ended && { wait "$pid"; code=$?; } || code=none
pid=""
check "with exit code $too_old (got $code)" [ "$code" = "$too_old" ]
check "nothing is in $program_files" [ ! -e "$folder" ]
snapshot >"$work/after.txt"
check "no file changed" diff "$work/before.txt" "$work/after.txt"
registry >"$work/registry-after.txt"
check "no registry key or value changed" diff "$work/registry-before.txt" "$work/registry-after.txt"

echo "-- on Windows 10"
"$wine_run" winecfg -v win10 >/dev/null 2>&1
snapshot >"$work/before.txt"
registry >"$work/registry-before.txt"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tidyglow'
registered() { "$wine_run" reg query "$uninstall_key" /reg:$installer_view >/dev/null 2>&1; }

start=$SECONDS
"$wine_run" "$installer" /S >>"$work/install.txt" 2>&1
code=$?
check "the silent install ends with exit code 0 (got $code, $((SECONDS - start)) s)" [ "$code" -eq 0 ]
check "the program is in $program_files\\Tidyglow" [ -f "$folder/tidyglow.exe" ]
check "the installed program is the built one" cmp -s "$folder/tidyglow.exe" "$(dirname "$installer")/app/tidyglow.exe"
check "the uninstaller is there" [ -f "$folder/Uninstall.exe" ]
shortcut=$(find "$drive_c" -path '*/Start Menu/Programs/Tidyglow/Tidyglow.lnk' | head -n 1)
check "a Start-menu shortcut Tidyglow\\Tidyglow" [ -n "$shortcut" ]
check "an entry among the installed programs" registered

# Start the installed program and close it with its own button.
"$wine_run" "C:\\$program_files\\Tidyglow\\tidyglow.exe" >"$work/out.txt" 2>&1 &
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
registry >"$work/registry-after.txt"
"$wine_run" --stop
snapshot >"$work/after.txt"
check "no file of the installation is left behind, once Windows has restarted" \
  diff "$work/before.txt" "$work/after.txt"
check "no registry key or value of the installation is left behind" \
  diff "$work/registry-before.txt" "$work/registry-after.txt"
[ "$failures" -eq 0 ] || { echo "--- installer output"; cat "$work/install.txt" "$work/uninstall.txt" "$work/out.txt" 2>/dev/null; }
exit "$failures"
