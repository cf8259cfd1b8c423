#!/usr/bin/env bash
# Prints the Windows target whose whole program the test command builds and tests: i686, the
# program's own 32-bit target, where this machine runs 32-bit Wine; x86_64 where it cannot (a
# kernel that runs no 32-bit programs, or no wine32:i386). One Qt for Windows is built per machine,
# for this target. Decided by running the 32-bit loader, not by the kernel's name.
if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo i686
else
  echo x86_64
fi
