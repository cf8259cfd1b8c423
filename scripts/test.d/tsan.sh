#!/usr/bin/env bash
# The thread tests (CTest label "threads": the collectors on their threads and the hand-over to
# the window, the sound queue, and the start-up threads of the window and the toolkit: the font
# look-up and the start-up files) built with ThreadSanitizer into build/tsan and run there. Run by
# scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/build.sh
configure tsan build/tsan
build build/tsan --target thread_tests
# ThreadSanitizer needs the memory layout it was built for; the wide address randomisation of
# recent kernels breaks it ("unexpected memory mapping"), so the tests run without randomisation.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
# Every test leaves out the reports of the uninstrumented sound client (tests/tsan-sound.supp);
# the tests that draw with Qt (label threads-qtpool) also those of Qt's own thread pool
# (tests/tsan.supp). ThreadSanitizer reads one suppression file, so the second run gets both.
options="halt_on_error=1 second_deadlock_stack=1"
cat tests/tsan-sound.supp tests/tsan.supp > build/tsan/qtpool.supp
TSAN_OPTIONS="$options suppressions=$PWD/tests/tsan-sound.supp" \
  "${norandom[@]}" ctest --test-dir build/tsan -L threads -LE qtpool -j "$jobs" --output-on-failure --timeout 300
TSAN_OPTIONS="$options suppressions=$PWD/build/tsan/qtpool.supp" \
  "${norandom[@]}" ctest --test-dir build/tsan -L qtpool -j "$jobs" --output-on-failure --timeout 300
