#!/usr/bin/env bash
# The Debian package, end to end: builds the program with Debian's build flags, installs it into a
# staging folder with `cmake --install` and checks what lands there with Debian's validators, makes
# the package with CPack and runs lintian on it, installs it on this machine with apt-get, starts
# the installed program the way a desktop menu does (the desktop entry's Exec line) in the test X
# server, closes it, and removes the package again.
# Run by scripts/test.sh; on its own: bash scripts/test.d/package.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source "$root/tests/support/checks.sh"
scripts/deps.sh build test package
dir=build/package
staging=$root/$dir/staging
work=$(mktemp -d)
chmod 700 "$work"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

entry() { # desktop file, key -> the value in its [Desktop Entry] group
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1" | head -n 1
}

installed_package() { dpkg-query -W -f='${Status}' tidyglow 2>/dev/null | grep -q 'install ok installed'; }
pid=""
weston_pid=""
we_installed=false
cleanup() {
  # Under errexit a failed last command of an && list ends the shell, here too: a process that
  # is already gone must not cut the clean-up short and leave the package installed.
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  if $we_installed && installed_package; then
    $sudo apt-get purge -y -qq -o DPkg::Lock::Timeout=600 tidyglow >/dev/null || true
  fi
  stop_xserver
  rm -rf "$work"
}
source scripts/xserver.sh
trap cleanup EXIT

# Debian's own build flags, hardening included (fortified functions, stack protector, read-only
# relocations bound at start-up), as a package built by Debian's tools would have them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
echo "-- $dir: build"
source scripts/build.sh
# The program as a user builds it, with Debian's flags; compiled through the test command's
# compiler cache all the same.
configure app "$dir" "${compiler_cache[@]}" \
  "-DCMAKE_C_FLAGS=$cppflags $(dpkg-buildflags --get CFLAGS)" \
  "-DCMAKE_CXX_FLAGS=$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
build "$dir" --target tidyglow tidyglow_dist_documents
echo "-- cmake --install into a staging folder"
rm -rf "$staging"
DESTDIR=$staging cmake --install "$dir" --prefix /usr >/dev/null
usr=$staging/usr
check "the program is installed in bin/" [ -x "$usr/bin/tidyglow" ]

# The desktop entry's file name is the program's id; the icons and the metainfo carry the same.
desktops=("$usr"/share/applications/*.desktop)
check "one desktop entry (found ${#desktops[@]})" [ "${#desktops[@]}" -eq 1 -a -f "${desktops[0]}" ]
desktop=${desktops[0]}
id=$(basename "$desktop" .desktop)
check "the id $id is a reverse-DNS name" grep -Eqx '[a-z][a-z0-9-]*(\.[A-Za-z_][A-Za-z0-9_-]*){2,}' <<<"$id"
check "desktop-file-validate passes the desktop entry" desktop-file-validate "$desktop"
for key in Name GenericName Comment Exec Categories StartupWMClass; do
  check "the desktop entry has $key" [ -n "$(entry "$desktop" "$key")" ]
done
check "the desktop entry's icon is the id" [ "$(entry "$desktop" Icon)" = "$id" ]
for icon in assets/icons/tidyglow-*.png; do
  size=${icon##*-}; size=${size%.png}
  themed=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  check "icon ${size}x${size} in the hicolor theme" cmp -s "$icon" "$themed"
  check "icon ${size}x${size} is ${size} pixels square" \
    [ "$(identify -format '%wx%h' "$themed" 2>/dev/null)" = "${size}x${size}" ]
done
metainfo=$usr/share/metainfo/$id.metainfo.xml
check "appstreamcli validate passes the metainfo" appstreamcli validate --no-net "$metainfo"
check "the metainfo's id is the id" grep -q "<id>$id</id>" "$metainfo"
check "the metainfo launches the desktop entry" \
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
man_warnings() { # the manual page renders without a warning from groff
  local out
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$usr/share/man/man1/tidyglow.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || { echo "$out"; return 1; }
}
check "the manual page renders without warnings" man_warnings

echo "-- cpack -G DEB"
rm -f "$dir"/*.deb
# Under a strict umask, so that lintian sees whether the package's modes depend on the builder's.
(cd "$dir" && umask 077 && cpack -G DEB >/dev/null)
debs=("$dir"/tidyglow_*.deb)
[ -f "${debs[0]}" ] || { echo "FAILED: cpack made no package" >&2; exit 1; }
deb=$root/${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
# The one version source is project(... VERSION ...): 1.2.0.0 is packaged as 1.2.0.
version=$(sed -nE 's/^project\(Tidyglow VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
version=${version%.0}
check "package version $(field Version) is the project's $version" [ "$(field Version)" = "$version" ]
check "Depends names the Qt libraries ($(field Depends))" grep -q 'libqt6widgets6' <<<"$(field Depends)"
# rlottie is linked into the program (built without its threads by scripts/libs.sh).
check "Depends does not name Debian's rlottie library" not grep -q 'librlottie' <<<"$(field Depends)"
check "Depends names libcanberra, which the program loads for its sounds" \
  grep -qE '(^|, )libcanberra0( |,|$)' <<<"$(field Depends)"
echo "Package: $(basename "$deb"), $(stat -c %s "$deb") bytes; Installed-Size: $(field Installed-Size) KiB"
echo "-- lintian"
lintian_out=$(lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1) && lintian_rc=0 || lintian_rc=$?
printf '%s\n' "${lintian_out:-(no tags)}"
check "lintian finds no error or warning" [ "$lintian_rc" -eq 0 ]

echo "-- apt-get install ./$(basename "$deb")"
if installed_package; then
  echo "tidyglow was installed before this stage; it is replaced and then removed."
fi
we_installed=true
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >/dev/null
check "the package is installed" installed_package
installed_desktop=/usr/share/applications/$id.desktop
check "its desktop entry is in /usr/share/applications" [ -f "$installed_desktop" ]

# Start it as a menu would: the Exec line without its field codes (a menu start passes no files),
# in a plain session environment, from a folder that holds no program.
start_xserver
command=$(entry "$installed_desktop" Exec | sed -E 's/ ?%[fFuUick]//g')
mkdir -m 700 "$work/run" "$work/home"
(cd "$work" && exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" \
  DISPLAY="$TIDYGLOW_X_DISPLAY" XDG_RUNTIME_DIR="$work/run" sh -c "exec $command" \
  >"$work/out.txt" 2>&1) &
pid=$!
wid=""
find_window() { wid=$(DISPLAY=$TIDYGLOW_X_DISPLAY xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the installed program's window appears with its caption" wait_for 60 find_window
if [ -n "$wid" ]; then
  check "the window belongs to /usr/bin/tidyglow" [ "$(readlink "/proc/$pid/exe")" = /usr/bin/tidyglow ]
  wm_class=$(DISPLAY=$TIDYGLOW_X_DISPLAY xprop -id "$wid" WM_CLASS | sed -E 's/.*, "(.*)"$/\1/')
  check "WM_CLASS $wm_class is the entry's StartupWMClass" [ "$wm_class" = "$(entry "$installed_desktop" StartupWMClass)" ]
  DISPLAY=$TIDYGLOW_X_DISPLAY import -window root "$root/$dir/installed-window.png" 2>/dev/null || true
  # Closed through the window manager (Alt+F4 in openbox), as a user of the desktop would.
  DISPLAY=$TIDYGLOW_X_DISPLAY timeout 10 xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 2>/dev/null || true
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  check "closing the window ends the program" wait_for 20 ended
fi
kill "$pid" 2>/dev/null && echo "(the program was still running and has been stopped)"
code=0
wait "$pid" || code=$?
pid=""
check "exit code 0 (got $code)" [ "$code" -eq 0 ]
[ "$code" -eq 0 ] || cat "$work/out.txt"

# On Wayland the compositor matches a window to its menu entry by the app id, which the program
# takes from the entry's name: the same start in a Wayland session (a headless weston) asks for it.
echo "-- the installed program on Wayland"
mkdir -m 700 "$work/wayland"
XDG_RUNTIME_DIR=$work/wayland weston --backend=headless-backend.so --socket=wayland-0 --idle-time=0 \
  >"$work/weston.txt" 2>&1 &
weston_pid=$!
weston_up() { [ -S "$work/wayland/wayland-0" ]; }
check "a headless weston starts" wait_for 30 weston_up
(cd "$work" && exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/wayland" WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=1 \
  sh -c "exec $command" >"$work/wayland.txt" 2>&1) &
pid=$!
app_id_sent() { grep -q "set_app_id(\"$id\")" "$work/wayland.txt"; }
check "its window's Wayland app id is $id" wait_for 60 app_id_sent
app_id_sent || grep -m 3 -E 'set_app_id|qt\.qpa|[Ee]rror' "$work/wayland.txt" || true
kill "$pid" "$weston_pid" 2>/dev/null || true
wait "$pid" "$weston_pid" 2>/dev/null || true
pid=""
weston_pid=""

echo "-- apt-get purge tidyglow"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq -o DPkg::Lock::Timeout=600 tidyglow >/dev/null
check "the package is removed" not installed_package
check "its files are gone" [ ! -e /usr/bin/tidyglow -a ! -e "$installed_desktop" ]

if [ "$failures" -ne 0 ]; then
  echo "package: $failures check(s) failed" >&2
  exit 1
fi
