#!/usr/bin/env bash
# Builds Tidyglow (installing what it needs on Debian 12) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
source scripts/build.sh
configure app build/app
build build/app --target tidyglow
exec build/app/app/tidyglow
