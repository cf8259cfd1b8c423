#pragma once
#include <string>
#include <vector>

namespace platform {

// The roots of the machine's logical drives, each ending with the path separator.
// Windows: every drive GetLogicalDriveStringsW reports ("C:\", "D:\", ...), in its order; none
// when the query fails.
// POSIX: the process's root "/" first, always; then the mount points of the real file systems in
// the kernel's mount table, in path order; pseudo and runtime file systems are left out (see
// posix/mounttable.h).
std::vector<std::string> logicalDrives();

} // namespace platform
