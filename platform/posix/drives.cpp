#include "platform/drives.h"

#include "platform/posix/mounttable.h"

#include <fstream>
#include <iterator>

namespace platform {

std::vector<std::string> logicalDrives()
{
    std::ifstream table("/proc/self/mounts");
    if (!table)
        return {};
    const std::string text{std::istreambuf_iterator<char>(table), {}};
    return posix::drivesFromMountTable(text);
}

} // namespace platform
