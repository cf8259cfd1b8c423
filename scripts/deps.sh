#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing, so a re-run is quick.
# Usage: scripts/deps.sh build|test|windows ...
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev librlottie-dev libcanberra-dev libcanberra-pulse
       libgif-dev fonts-open-sans googletest libgtest-dev)
test=(xvfb xdotool x11-utils x11-apps imagemagick openbox xcompmgr pulseaudio pulseaudio-utils sox
      gifsicle clang-14 libclang-rt-14-dev binutils-mingw-w64)
windows=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 wine64)

wanted=()
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build[@]}") ;;
    run) wanted+=(x11-utils) ;;
    test) wanted+=("${test[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root or sudo." >&2; exit 1; }
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
