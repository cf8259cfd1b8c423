#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing, so a re-run is quick.
# Usage: scripts/deps.sh build|test|package|newcomer|windows|windows-program ...
# build: also what building rlottie from Debian's source needs (scripts/libs.sh linux).
# windows-program: what building Qt for Windows and rlottie from Debian's sources needs, the
# installer's makensis, a font for Wine, and what the program's tests read the screen with (OCR
# and the clipboard).
# Both add a deb-src entry, so that `apt-get source` works.
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev librlottie-dev libcanberra-dev libcanberra-pulse
       libgif-dev fonts-open-sans googletest libgtest-dev dpkg-dev xz-utils libstb-dev rapidjson-dev)
test=(xvfb xdotool x11-utils x11-apps imagemagick openbox xcompmgr pulseaudio pulseaudio-utils sox
      gifsicle clang-14 libclang-rt-14-dev binutils-mingw-w64 locales dbus-daemon at-spi2-core python3-pyatspi
      ccache)
# The Debian package's stage: its validators, dpkg-shlibdeps for Depends (with file), man, and a
# headless Wayland compositor with Qt's Wayland plugin.
package=(desktop-file-utils appstream lintian dpkg-dev file man-db weston qt6-wayland)
# The newcomer stage: a brand-new Debian root.
newcomer=(debootstrap)
windows=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 wine64)
windows_program=(dpkg-dev file xz-utils libstb-dev rapidjson-dev nsis qt6-base-dev qt6-base-dev-tools fonts-open-sans
                 tesseract-ocr tesseract-ocr-eng xclip)

wanted=()
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    newcomer) wanted+=("${newcomer[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    windows-program) wanted+=("${windows[@]}" "${windows_program[@]}") ;;
    *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${wanted[@]}"; do
  installed "$p" || missing+=("$p")
done

# 32-bit Wine runs the program's real target (i686). It needs the i386 architecture, which a
# machine may not offer; the Windows lane then runs the 64-bit build only and says so.
want_wine32=false
for group in "$@"; do case "$group" in windows|windows-program) want_wine32=true ;; esac; done
if $want_wine32 && installed wine32:i386; then want_wine32=false; fi

# The asset regeneration test runs the generator under a German locale (decimal comma) as well.
want_german=false
for group in "$@"; do [ "$group" = test ] && want_german=true; done
german_ready() { [ "$(LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" = "," ]; }
if $want_german && german_ready; then want_german=false; fi

# Debian's source packages (apt-get source) need deb-src entries; ours copy the machine's own
# Debian entries, in whichever form apt has them (scripts/aptsources.sh).
source "$(dirname "$0")/aptsources.sh"
want_sources=false
src_file=/etc/apt/sources.list.d/tidyglow-deb-src.sources
for group in "$@"; do
  if { [ "$group" = build ] || [ "$group" = windows-program ]; } && ! has_deb_src /etc/apt; then
    want_sources=true
  fi
done

[ ${#missing[@]} -eq 0 ] && ! $want_wine32 && ! $want_german && ! $want_sources && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root or sudo." >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
apt_install() {
  $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "$@" >/dev/null
}

# i386 is added only for 32-bit Wine, and taken away again when that does not work out, so that
# a machine without i386 packages is not left with an architecture its sources cannot serve.
added_i386=false
drop_i386() {
  if $added_i386; then
    $sudo dpkg --remove-architecture i386 2>/dev/null && $sudo apt-get update -qq || true
  fi
}
if $want_wine32 && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture for 32-bit Wine"
  if $sudo dpkg --add-architecture i386; then
    added_i386=true
  else
    echo "deps.sh: cannot add the i386 architecture" >&2
    want_wine32=false
  fi
fi
if $want_sources; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  stanzas=$(deb_src_stanzas /etc/apt "$codename")
  if [ -z "$codename" ] || [ -z "$stanzas" ]; then
    echo "deps.sh: apt has no Debian ${codename:-12} entry to copy as a deb-src entry (looked in" \
         "/etc/apt/sources.list and /etc/apt/sources.list.d/); add a deb-src line for Debian's" \
         "archive and run this again." >&2
    exit 1
  fi
  echo "Adding deb-src entries for Debian's source packages, copied from apt's own entries, to $src_file:"
  sed 's/^/    /' <<<"$stanzas"
  # Written whole under another name, then renamed: an interrupted run leaves no half-made file.
  tmp=$($sudo mktemp /etc/apt/.tidyglow-deb-src.XXXXXX)
  trap '$sudo rm -f "$tmp"' EXIT
  printf '%s\n' "$stanzas" | $sudo tee "$tmp" >/dev/null
  $sudo chmod 644 "$tmp"
  $sudo mv "$tmp" "$src_file"
  trap - EXIT
fi
if { [ ${#missing[@]} -gt 0 ] || $want_wine32 || $want_sources; } && ! $sudo apt-get update -qq; then
  if $want_sources; then
    # Leave apt as it was: the next run tries again.
    $sudo rm -f "$src_file"
    echo "deps.sh: apt-get update failed with the deb-src entries added; they are taken away again" >&2
  fi
  $added_i386 || exit 1
  echo "deps.sh: the package lists fail with i386 added; going on without it" >&2
  drop_i386
  added_i386=false
  want_wine32=false
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi
if $want_wine32; then
  echo "Installing: wine32:i386"
  if ! apt_install wine32:i386; then
    echo "deps.sh: 32-bit Wine (wine32:i386) could not be installed;" \
         "the Windows tests will run in 64 bits only." >&2
    drop_i386
  fi
fi
if $want_german; then
  echo "Generating the de_DE.UTF-8 locale"
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen >/dev/null
  german_ready || { echo "deps.sh: the de_DE.UTF-8 locale could not be generated" >&2; exit 1; }
fi
