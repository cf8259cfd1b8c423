#!/usr/bin/env bash
# A newcomer's first run: in a brand-new Debian 12 root made with debootstrap, as Debian's
# installer leaves a machine (apt's sources in the one-line /etc/apt/sources.list, no LANG, an
# empty HOME, nothing built or cached), the README's run command exactly as written, in a copy of
# this tree; the window must then show on the test command's X server, and close with exit code 0.
# The root shares this machine's network (apt reaches Debian's archive, the program the X server)
# but has its own mounts and processes, which end with it (also when this script is stopped);
# the root itself is removed afterwards.
# Downloaded packages are kept between runs (apt checks every one against the archive's signed
# lists before it installs it); nothing else is.
# Run by scripts/test.sh; on its own: bash scripts/test.d/newcomer.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
scripts/deps.sh test newcomer
source tests/support/checks.sh
source scripts/aptsources.sh

home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${TIDYGLOW_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/tidyglow}/newcomer
mkdir -p "$cache/debootstrap" "$cache/archives/partial"
dir=$repo/build/newcomer
root=$dir/root
pid=""
cleanup() {
  # unshare ignores SIGTERM while it waits for the root's first process; killed, it takes that
  # process with it (--kill-child), and with it every process of the root's namespace.
  if [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  # The root's mounts lived in its own namespace, gone with its processes. Where they could not
  # be kept private (see below) they showed here too: taken down now. --one-file-system makes
  # sure nothing mounted below the root is removed.
  if [ -d "$root" ]; then
    findmnt -rn -o TARGET | grep "^$root/" | sort -r | xargs -r -n 1 umount -l 2>/dev/null || true
    rm -rf --one-file-system "$root"
  fi
  stop_xserver
}
source scripts/xserver.sh
trap cleanup EXIT
# Stopped by the test command (it runs this stage in the background): clean up all the same.
trap 'exit 143' TERM INT
start_xserver

# The Debian archive this machine's apt uses, in either form of its sources.
codename=bookworm
mirror=$(deb_src_stanzas /etc/apt "$codename" |
  awk '/^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "'$codename'") { print uri; exit } }')
[ -n "$mirror" ] || { echo "newcomer.sh: apt has no Debian $codename entry to take the archive from" >&2; exit 1; }

step=$SECONDS
rm -rf --one-file-system "$root"
mkdir -p "$dir"
echo "-- a new Debian 12 root from $mirror"
debootstrap --cache-dir="$cache/debootstrap" "$codename" "$root" "$mirror" \
  >"$dir/debootstrap.log" 2>&1 || { tail -n 30 "$dir/debootstrap.log"; exit 1; }
echo "-- made in $((SECONDS - step)) s; its apt sources:"
sed 's/^/    /' "$root/etc/apt/sources.list"
check "the root's apt sources are the one-line sources.list alone" \
  [ -s "$root/etc/apt/sources.list" -a -z "$(ls -A "$root/etc/apt/sources.list.d" 2>/dev/null)" ]

# The project as a clone of it holds it: the files git tracks, as they are in this tree; in a
# tree that is no git checkout (an unpacked archive), every file but the build trees.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z | tar --null -T - -cf -
else
  tar --exclude=./build --exclude=./.git -cf - .
fi | tar -C "$root/root" --one-top-level=tidyglow -xf -

# In the root: its own mount and process namespaces, so that every mount and process ends
# with it. The program reaches the X server through its socket folder.
display=${TIDYGLOW_X_DISPLAY#:}
# Its mounts are kept from the rest of the machine by private propagation. Where "/" is no mount
# point (this test command itself run in a chroot) that cannot be set: the mounts are then made
# with the machine's own propagation and taken down by the clean-up.
propagation=private
if ! unshare --mount --propagation private true 2>/dev/null; then
  propagation=unchanged
  echo "-- \"/\" is no mount point here (a chroot?): the root's mounts may show outside it until the stage ends"
fi
step=$SECONDS
echo "-- in the root, as root, with no LANG: cd tidyglow && bash scripts/run.sh"
unshare --mount --pid --fork --kill-child --propagation "$propagation" bash -c '
  set -e
  root=$1
  mount -t proc proc "$root/proc"
  mount -t sysfs sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  mount --bind "$2" "$root/var/cache/apt/archives"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  exec chroot "$root" /usr/bin/env -i HOME=/root DISPLAY=":$3" TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/tidyglow && bash scripts/run.sh"
' newcomer "$root" "$cache/archives" "$display" >"$dir/run.log" 2>&1 &
pid=$!

wid=""
find_window() { wid=$(DISPLAY=$TIDYGLOW_X_DISPLAY xdotool search --onlyvisible --name '^ZANDRIX - Tidyglow$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
running() { kill -0 "$pid" 2>/dev/null; }
until find_window || ! running || [ $((SECONDS - step)) -gt 1200 ]; do sleep 1; done
check "the README's run command shows the window (after $((SECONDS - step)) s)" find_window
if [ -n "$wid" ]; then
  export DISPLAY=$TIDYGLOW_X_DISPLAY
  sleep 1 # the first frame reaches the screen
  read -r x y w h <<<"$(geometry)"
  check "the window is 723 x 544 (got $w x $h)" [ "$w" -eq 723 -a "$h" -eq 544 ]
  check "its content panel shows (#2F373F)" near "$(pixel $((x + 20)) $((y + 500)))" "47 55 63" 1
  import -window root "$dir/window.png" 2>/dev/null || true
  close_from_its_button 10
else
  echo "--- the run command's output"; tail -n 40 "$dir/run.log"
fi
grep -E '^(Adding|Installing|Generating|-- rlottie)' "$dir/run.log" | sed 's/^/    /' || true
echo "-- the newcomer stage took $((SECONDS - step)) s in the root, screenshot in $dir/window.png"
exit "$failures"
