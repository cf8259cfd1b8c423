#include "platform/posix/mounttable.h"

#include <mntent.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

namespace platform::posix {

namespace {

constexpr std::string_view kLeftOut[] = {
    "proc",      "sysfs",    "cgroup",     "cgroup2",    "devpts",     "devtmpfs",
    "mqueue",    "debugfs",  "tracefs",    "securityfs", "pstore",     "bpf",
    "autofs",    "fusectl",  "configfs",   "binfmt_misc", "hugetlbfs", "nsfs",
    "efivarfs",  "rpc_pipefs", "selinuxfs", "nfsd",      "tmpfs",      "ramfs",
    "fuse.gvfsd-fuse", "fuse.portal",
};

// Room for one line of the table. Lines longer than this (an overlay with a very long list of
// layers in its options) are cut by getmntent_r after the fields we read.
constexpr std::size_t kLineBuffer = 64 * 1024;

} // namespace

std::vector<std::string> drivesFromMountTable(std::FILE* table)
{
    // Mount point -> file system type of its last mount.
    std::map<std::string, std::string> points;
    if (table) {
        std::vector<char> buffer(kLineBuffer);
        mntent entry {};
        while (::getmntent_r(table, &entry, buffer.data(), static_cast<int>(buffer.size())))
            points[entry.mnt_dir] = entry.mnt_type;
    }

    std::vector<std::string> drives{"/"};
    for (const auto& [point, type] : points) {
        if (point.size() < 2 || point[0] != '/' || type.empty())
            continue; // "/" is already there; the rest is no absolute mount point
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), type) != std::end(kLeftOut))
            continue;
        drives.push_back(point.back() == '/' ? point : point + '/');
    }
    // std::map already sorts by bytes.
    return drives;
}

} // namespace platform::posix
