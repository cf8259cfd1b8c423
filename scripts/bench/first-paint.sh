#!/usr/bin/env bash
# Time from the start of main() to the end of the first paint, the program's window against a
# bare frameless Qt window, as medians of 15 runs each. Needs a display (DISPLAY) and a build in
# build/test (bash scripts/test.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build/test --target bench_firstpaint >/dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
for kind in bare tidyglow; do
  for _ in $(seq 15); do build/test/tests/bench_firstpaint "$kind"; done | median | xargs printf "%-9s %s ms\n" "$kind"
done
