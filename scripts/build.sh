# Sourced by every script that builds the program: the one place that says how each kind of build
# tree is configured, and how many jobs a build runs.
#
#   configure KIND FOLDER [CMAKE ARGUMENTS...]   configures FOLDER as a KIND build tree
#   build FOLDER [CMAKE --build ARGUMENTS...]    builds it with $jobs jobs
#
# Kinds:
#   app              the program alone, optimised (Release), as a user builds it
#   tests            the program and every test, optimised with line tables (-O2 -g1)
#   asan             the same under AddressSanitizer and UndefinedBehaviorSanitizer (-g1)
#   tsan             the same under ThreadSanitizer (the thread tests are built from it)
#   fuzz             the Qt-free parts and the fuzz targets, with clang and libFuzzer
#   windows-lane-T   the Qt-free parts and their tests for Windows target T (x86_64, i686)
#   windows-app-T    the whole Windows program and its installer for target T
# Every Linux kind links rlottie built without its threads (scripts/libs.sh), the Windows ones
# rlottie and Qt built for Windows. Configure's output goes to FOLDER/configure.log: shown whole
# when configuring fails, and its warnings shown when it does not.
#
# Jobs: TIDYGLOW_JOBS when set, else one per core (scripts/libs.sh takes the same setting).
#
# The test kinds compile through ccache where it is installed (the test command installs it), into
# the same cache folder as scripts/libs.sh. The paths under the source tree are hashed relative to
# it, so a fresh clone anywhere on the machine reuses what an earlier clone compiled: most of the
# test command's time is compiling the same sources in six build trees. The app kind, the one a
# user builds, compiles plainly.
jobs=${TIDYGLOW_JOBS:-$(nproc)}
tidyglow_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
compiler_cache=()
if command -v ccache >/dev/null; then
  tidyglow_home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
  export CCACHE_DIR=${CCACHE_DIR:-${TIDYGLOW_CACHE:-${XDG_CACHE_HOME:-$tidyglow_home/.cache}/tidyglow}/ccache}
  export CCACHE_BASEDIR=$tidyglow_root CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}
  # The tests share a precompiled header: ccache takes such compiles only when told that the
  # header's macros and time stamps may be left out of the hash (none of the sources reads
  # __DATE__ or __TIME__).
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure() {
  local kind=$1 dir=$2; shift 2
  local libs=$tidyglow_root/scripts/libs.sh args=() rlottie qt target
  case $kind in
    app|tests|asan|tsan)
      rlottie=$("$libs" --built rlottie linux)
      args=(-Drlottie_DIR="$rlottie/lib/cmake/rlottie") ;;
  esac
  case $kind in
    app) args+=(-DCMAKE_BUILD_TYPE=Release -DTIDYGLOW_TESTS=OFF) ;;
    tests)
      # Line tables only (-g1): what backtraces, sanitizer reports and profiles read, for three
      # quarters of the compile time that full debugging information takes.
      args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDYGLOW_TESTS=ON
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
    asan)
      local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
      args+=(-DCMAKE_BUILD_TYPE=Debug -DTIDYGLOW_TESTS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
        "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_C_FLAGS=$sanitize"
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined") ;;
    tsan)
      local sanitize="-fsanitize=thread -fno-omit-frame-pointer -O1 -g"
      args+=(-DCMAKE_BUILD_TYPE=Debug -DTIDYGLOW_TESTS=ON "-DCMAKE_CXX_FLAGS=$sanitize"
        "-DCMAKE_C_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread") ;;
    fuzz)
      local sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
      args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
        -DTIDYGLOW_WITH_QT=OFF -DTIDYGLOW_TESTS=ON -DTIDYGLOW_FUZZ=ON
        "-DCMAKE_C_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS=$sanitize"
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined") ;;
    windows-lane-x86_64|windows-lane-i686)
      target=${kind#windows-lane-}
      args+=(-DCMAKE_TOOLCHAIN_FILE="$tidyglow_root/cmake/mingw-$target.cmake" -DCMAKE_BUILD_TYPE=Release
        -DTIDYGLOW_WITH_QT=OFF -DTIDYGLOW_TESTS=ON) ;;
    windows-app-x86_64|windows-app-i686)
      target=${kind#windows-app-}
      rlottie=$("$libs" --built rlottie "$target")
      qt=$("$libs" --built qt "$target")
      args+=(-DCMAKE_BUILD_TYPE=Release -DTIDYGLOW_TESTS=OFF
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$tidyglow_root/cmake/mingw-$target.cmake"
        -Drlottie_DIR="$rlottie/lib/cmake/rlottie") ;;
    *) echo "build.sh: unknown kind of build tree '$kind'" >&2; return 2 ;;
  esac
  [ "$kind" = app ] || args+=("${compiler_cache[@]}")
  mkdir -p "$dir"
  if ! cmake -S "$tidyglow_root" -B "$dir" -G Ninja "${args[@]}" "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log"
    echo "build.sh: configuring $dir ($kind) failed" >&2
    return 1
  fi
  # A warning runs from its "CMake Warning" line to the next message ("-- ..." or "CMake ...").
  awk '/^(-- |CMake )/ { block = 0 } /^CMake (Deprecation )?Warning/ { block = 1 } block' "$dir/configure.log"
}

build() { # folder, further arguments of cmake --build
  local dir=$1; shift
  cmake --build "$dir" -j "$jobs" "$@"
}
