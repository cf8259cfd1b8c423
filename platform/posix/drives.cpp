#include "platform/drives.h"

#include "platform/posix/mounttable.h"

#include <mntent.h>

namespace platform {

std::vector<std::string> logicalDrives()
{
    // /proc/self/mounts shows the mounts as this process sees them, relative to its root.
    std::FILE* table = ::setmntent("/proc/self/mounts", "re");
    std::vector<std::string> drives = posix::drivesFromMountTable(table);
    if (table)
        ::endmntent(table);
    return drives;
}

} // namespace platform
