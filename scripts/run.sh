#!/usr/bin/env bash
# Builds Tidyglow (installing what it needs on Debian 12) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
rlottie=$(scripts/libs.sh --built rlottie linux)
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDYGLOW_TESTS=OFF \
  -Drlottie_DIR="$rlottie/lib/cmake/rlottie" >/dev/null
cmake --build build/app --target tidyglow
exec build/app/app/tidyglow
