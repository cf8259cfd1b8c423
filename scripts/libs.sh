#!/usr/bin/env bash
# Builds the libraries the program links statically, from Debian's own source packages:
# - for Windows, with the MinGW-w64 -posix compilers: Qt (Core, Gui, Widgets and the Windows
#   platform plugin) and rlottie;
# - for Linux (target `linux`): rlottie alone, without its rasteriser threads. Debian's library
#   starts one such thread per core at the first frame drawn, and they then wait, idle, for the
#   rest of the run; the program's animations are small and draw as fast on the main thread.
# Each lands in a cache outside the source tree, once per machine, and is reused while its build
# settings stay the same:
#   ${TIDYGLOW_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tidyglow}/qt-<version>-<target>
#   ${TIDYGLOW_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tidyglow}/rlottie-<version>-<target>
# Only the installs are kept (Qt ~100 MB); the build trees (Qt ~2 GB) are removed once installed.
#
#   libs.sh TARGET [LIB...]     build what is missing (TARGET: x86_64 or i686 for Windows, or
#                               linux; LIB: qt, rlottie; for Windows both when none is named,
#                               for Linux rlottie)
#   libs.sh --prefix LIB TARGET print where LIB (qt or rlottie) is or will be installed
#   libs.sh --built LIB TARGET  build LIB for TARGET where it is missing (telling so on standard
#                               error), then print where it is installed
#
# Qt's first build takes 10 to 25 minutes on two cores. The host's own Qt (the same version)
# provides moc, rcc and uic.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TIDYGLOW_JOBS:-$(nproc)}
# HOME may be unset (env -i, a service's environment): the home from the password database then.
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${TIDYGLOW_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/tidyglow}

usage() { echo "usage: libs.sh TARGET [qt|rlottie]... | --prefix|--built qt|rlottie TARGET (TARGET: x86_64, i686 or linux)" >&2; exit 2; }

debian_version() { # binary package -> its installed Debian version, e.g. 6.4.2+dfsg-10
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null
}
upstream() { # Debian version -> upstream version without the +dfsg suffix
  local v=${1#*:}; v=${v%-*}; echo "${v%%+*}"
}
# The source version is the host's, so the tools of the host Qt fit the cross-built Qt.
qt_debian=$(debian_version qt6-base-dev || true)
rlottie_debian=$(debian_version librlottie-dev || true)

prefix_of() { # lib target
  case $1 in
    qt) echo "$cache/qt-$(upstream "$qt_debian")-$2" ;;
    rlottie) echo "$cache/rlottie-$(upstream "$rlottie_debian")-$2" ;;
    *) usage ;;
  esac
}

if [ "${1:-}" = --built ]; then
  [ $# -eq 3 ] || usage
  "$0" "$3" "$2" >&2
  exec "$0" --prefix "$2" "$3"
fi
if [ "${1:-}" = --prefix ]; then
  [ $# -eq 3 ] || usage
  case $3 in x86_64|i686|linux) ;; *) usage ;; esac
  [ -n "$qt_debian" ] && [ -n "$rlottie_debian" ] || {
    echo "libs.sh: qt6-base-dev and librlottie-dev must be installed (scripts/deps.sh build)" >&2
    exit 1
  }
  prefix_of "$2" "$3"
  exit 0
fi
[ $# -ge 1 ] || usage
target=$1; shift
libs=("$@")
case $target in
  x86_64|i686)
    [ ${#libs[@]} -gt 0 ] || libs=(rlottie qt)
    triplet=$target-w64-mingw32
    "$root/scripts/deps.sh" build windows-program ;;
  linux)
    [ ${#libs[@]} -gt 0 ] || libs=(rlottie)
    triplet=$(gcc -dumpmachine)
    "$root/scripts/deps.sh" build ;;
  *) usage ;;
esac
for lib in "${libs[@]}"; do
  case $target:$lib in *:rlottie|x86_64:qt|i686:qt) ;; *) usage ;; esac
done

qt_debian=$(debian_version qt6-base-dev)
rlottie_debian=$(debian_version librlottie-dev)
mkdir -p "$cache"

# Qt's configuration: static, release, only what the program uses. The +dfsg source has no
# wintab, hence no tablet events. direct2d stays on: Qt 6.4's DirectWrite font database, which
# the Windows platform plugin needs, is compiled only with it; direct2d1_1 only adds the Direct2D
# platform plugin, which the program does not use. Windows draws text with its own font engines,
# so there is no FreeType (nor the offscreen plugin that needs it). The program reads only PNG
# pictures, shows no widgets beyond a window and a message box, and takes no files or processes;
# the parts of Qt for the rest are left out, which saves a fifth of the first build and 3 MB of
# the program.
qt_options=(-xplatform win32-g++ -release -static -static-runtime -qt-host-path /usr
  -nomake tests -nomake examples -no-opengl -no-dbus -no-icu -no-openssl -no-zstd -no-pkg-config
  -qt-zlib -qt-libpng -no-freetype -qt-harfbuzz -qt-pcre -no-libjpeg -no-feature-sql
  -no-feature-network -no-feature-printsupport -no-feature-concurrent -no-feature-testlib
  -no-feature-xml -no-feature-tabletevent -no-feature-androiddeployqt
  -no-feature-direct2d1_1 -no-feature-gif -no-feature-ico -no-feature-movie -no-feature-pdf
  -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
  -no-feature-mimetype -no-feature-filedialog -no-feature-process -no-feature-sharedmemory
  -no-feature-systemsemaphore -no-feature-hijricalendar -no-feature-islamiccivilcalendar
  -no-feature-jalalicalendar -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget
  -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-colordialog -no-feature-fontdialog
  -no-feature-wizard -no-feature-fontcombobox -no-feature-keysequenceedit -no-feature-lcdnumber
  -no-feature-splashscreen -no-feature-columnview -no-feature-dial -no-feature-undoview)
# Debian's rlottie takes its JSON parser from Debian's rapidjson-dev and stb_image.h (for Lottie
# files with embedded pictures, which ours have none of) from libstb-dev, both headers only; a
# folder holding just links to the two is added to the include path, so no other Linux header
# can reach the Windows build.
# rlottie's header marks its API for a DLL unless LOT_BUILD is set; built and linked statically,
# the library and its users (cmake/windows-program.cmake) set it.
# The same define keeps the overloads Debian's patches add for older callers, which a build
# without it fails to compile.
# Debian's patches to rlottie use glibc's `ulong`, which MinGW lacks; the compiler's own name for
# the size type stands in, a wide enough unsigned type that needs no header.
# Like Debian's own build: -O2 and the JSON parser's assertions off, so broken input is rejected
# instead of ending the program; for Linux also Debian's hardening flags, as the library linked
# into the Debian package. GCC 12 reports a false free-nonheap-object in rlottie's copy-on-write
# pointer (a static default whose count never reaches zero), which rlottie's -Werror would make
# fatal.
# Without rlottie's threads (LOTTIE_THREAD=OFF) each frame is drawn on the calling thread.
rlottie_options=(-DBUILD_SHARED_LIBS=OFF -DLOTTIE_MODULE=OFF -DLOTTIE_TEST=OFF -DLOTTIE_THREAD=OFF
  -DCMAKE_BUILD_TYPE=None -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON)
rlottie_cxxflags=(-O2 -DNDEBUG "-DRAPIDJSON_ASSERT=\\(void\\)" -Wno-error=free-nonheap-object -DLOT_BUILD)
if [ "$target" = linux ]; then
  # Debian's flags name the folder they are read in (-ffile-prefix-map), which is left out so
  # that the recipe is the same wherever the script is called from.
  read -r -a debian_flags <<<"$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) $(
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
  for flag in "${debian_flags[@]}"; do
    case $flag in -ffile-prefix-map=*|-O2) ;; *) rlottie_cxxflags+=("$flag") ;; esac
  done
else
  rlottie_cxxflags+=(-Dulong=__SIZE_TYPE__)
fi

# What a cached install was built from; a different recipe means building it again.
recipe_of() { # lib
  case $1 in
    qt) echo "qt6-base $qt_debian $triplet ${qt_options[*]}" ;;
    rlottie) echo "rlottie $rlottie_debian $triplet ${rlottie_options[*]} ${rlottie_cxxflags[*]} libstb-dev rapidjson-dev" ;;
  esac
}
stamp=.tidyglow-recipe
# The toolchain files are part of the recipe as well: each install keeps a copy of the ones it was
# built with (lib/cmake/tidyglow-toolchain/), which must equal the source tree's.
toolchain_files=(mingw-common.cmake "mingw-$target.cmake")
is_current() { # lib
  local p f; p=$(prefix_of "$1" "$target")
  [ -f "$p/$stamp" ] && [ "$(cat "$p/$stamp")" = "$(recipe_of "$1")" ] || return 1
  [ "$target" = linux ] && return 0
  for f in "${toolchain_files[@]}"; do
    cmp -s "$root/cmake/$f" "$p/lib/cmake/tidyglow-toolchain/$f" || return 1
  done
}

# Debian's source with Debian's patches applied, unpacked into the given folder.
fetch_source() { # source package, version, folder
  local pkg=$1 version=$2 dir=$3 src
  mkdir -p "$dir"
  # apt downloads as its own unprivileged user where it can write the folder.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$dir"; fi
  (cd "$dir" && apt-get source -qq "$pkg=$version" >/dev/null) || {
    echo "libs.sh: apt-get source $pkg=$version failed: apt needs a deb-src entry for Debian's" \
         "archive (scripts/deps.sh build adds one)" >&2
    return 1; }
  src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -n 1)
  [ -n "$src" ] || { echo "libs.sh: apt-get source $pkg unpacked nothing in $dir" >&2; return 1; }
  echo "$src"
}

# The toolchain the libraries are built with lives in their prefix, so the install stands alone
# and Qt's qt.toolchain.cmake still finds it when the source tree has gone.
install_toolchain() { # prefix
  mkdir -p "$1/lib/cmake/tidyglow-toolchain"
  local f
  for f in "${toolchain_files[@]}"; do cp "$root/cmake/$f" "$1/lib/cmake/tidyglow-toolchain/"; done
  echo "$1/lib/cmake/tidyglow-toolchain/mingw-$target.cmake"
}

# Qt's build tree stays in the cache until the install is done, so a build that was cut short
# (a time limit, a lost session) goes on where it stopped when the script runs again.
build_qt() {
  local prefix work src toolchain start=$SECONDS
  prefix=$(prefix_of qt "$target")
  work=$prefix.work
  toolchain=$prefix/lib/cmake/tidyglow-toolchain/mingw-$target.cmake
  if [ -f "$work/build/build.ninja" ] && [ "$(cat "$work/recipe" 2>/dev/null)" = "$(recipe_of qt)" ]; then
    echo "-- Qt for $triplet: going on with the interrupted build in $work"
    install_toolchain "$prefix" >/dev/null
  else
    rm -rf "$work" "$prefix"
    echo "-- Qt $qt_debian for $triplet: fetching Debian's source"
    src=$(fetch_source qt6-base "$qt_debian" "$work/src")
    toolchain=$(install_toolchain "$prefix")
    echo "-- Qt for $triplet: configuring (about 20 s)"
    mkdir -p "$work/build"
    (cd "$work/build" && "$src/configure" -prefix "$prefix" "${qt_options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1 || {
      tail -n 60 "$work/configure.log"; rm -rf "$work"
      echo "libs.sh: Qt's configure failed" >&2; return 1; }
    recipe_of qt >"$work/recipe"
  fi
  echo "-- Qt for $triplet: building (10 to 25 minutes on two idle cores, the first time only)"
  cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log"
    echo "libs.sh: building Qt failed; the build tree $work is kept, and the next run goes on from there" >&2
    return 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 || {
    tail -n 30 "$work/install.log"; echo "libs.sh: installing Qt failed" >&2; return 1; }
  recipe_of qt >"$prefix/$stamp"
  rm -rf "$work"
  echo "-- Qt for $triplet: built in $((SECONDS - start)) s, $(du -sh "$prefix" | cut -f1) in $prefix"
}

build_rlottie() {
  local prefix work src toolchain start=$SECONDS
  prefix=$(prefix_of rlottie "$target")
  work=$(mktemp -d "${TMPDIR:-/tmp}/tidyglow-rlottie-$target.XXXXXX")
  temporaries+=("$work")
  echo "-- rlottie $rlottie_debian for $triplet: fetching Debian's source"
  src=$(fetch_source rlottie "$rlottie_debian" "$work/src")
  rm -rf "$prefix"
  local toolchain_option=()
  if [ "$target" != linux ]; then
    toolchain=$(install_toolchain "$prefix")
    toolchain_option=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  fi
  # rlottie gives its shared library's symbol list to whatever links it; linked statically into
  # a program it has no place there, and the install would name a file of the removed source.
  sed -i '/--version-script=/d' "$src/CMakeLists.txt"
  # Only the library: rlottie's examples are not meant for Windows. rlottie installs into
  # /usr/lib unless told otherwise, and registers its build tree in ~/.cmake unless told not to.
  mkdir -p "$work/include"
  ln -s /usr/include/stb "$work/include/stb"
  ln -s /usr/include/rapidjson "$work/include/rapidjson"
  cmake -S "$src" -B "$work/build" -G Ninja "${toolchain_option[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DLIB_INSTALL_DIR="$prefix/lib" "${rlottie_options[@]}" \
    -DCMAKE_CXX_FLAGS="${rlottie_cxxflags[*]} -isystem $work/include" >"$work/build.log" 2>&1 &&
  cmake --build "$work/build" --parallel "$jobs" --target rlottie >>"$work/build.log" 2>&1 &&
  cmake --install "$work/build" >>"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log"; echo "libs.sh: building rlottie failed" >&2; return 1; }
  recipe_of rlottie >"$prefix/$stamp"
  echo "-- rlottie for $triplet: built in $((SECONDS - start)) s, $(du -sh "$prefix" | cut -f1) in $prefix"
}

# One build of a library at a time on a machine; a second caller waits and then reuses it.
# A rebuild keeps the previous install aside until the new one is complete, and puts it back when
# the build fails; temporary folders go on every way out of the build.
temporaries=()
for lib in "${libs[@]}"; do
  (
    flock 9
    if is_current "$lib"; then
      echo "-- $lib for $triplet: cached in $(prefix_of "$lib" "$target")"
      exit 0
    fi
    p=$(prefix_of "$lib" "$target")
    if [ -f "$p/$stamp" ]; then
      rm -rf "$p.previous"
      mv "$p" "$p.previous"
    fi
    trap 'rm -rf "${temporaries[@]}"
          if [ ! -f "$p/$stamp" ] && [ -d "$p.previous" ]; then
            rm -rf "$p"; mv "$p.previous" "$p"
            echo "libs.sh: the previous $lib for $triplet is kept in $p" >&2
          fi' EXIT
    "build_$lib"
    rm -rf "$p.previous"
  ) 9>"$cache/$lib-$target.lock"
done
