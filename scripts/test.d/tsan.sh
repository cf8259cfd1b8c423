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
# The tests that draw with Qt (label threads-qtpool) leave out the reports of Qt's own thread pool
# (tests/tsan.supp); the others run with no suppression at all.
options="halt_on_error=1 second_deadlock_stack=1"
TSAN_OPTIONS="$options" \
  "${norandom[@]}" ctest --test-dir build/tsan -L threads -LE qtpool -j "$jobs" --output-on-failure --timeout 300
TSAN_OPTIONS="$options suppressions=$PWD/tests/tsan.supp" \
  "${norandom[@]}" ctest --test-dir build/tsan -L qtpool -j "$jobs" --output-on-failure --timeout 300
