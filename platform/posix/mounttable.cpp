#include "platform/posix/mounttable.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

namespace platform::posix {

namespace {

constexpr std::string_view kLeftOut[] = {
    "proc",      "sysfs",    "cgroup",     "cgroup2",    "devpts",     "devtmpfs",
    "mqueue",    "debugfs",  "tracefs",    "securityfs", "pstore",     "bpf",
    "autofs",    "fusectl",  "configfs",   "binfmt_misc", "hugetlbfs", "nsfs",
    "efivarfs",  "rpc_pipefs", "selinuxfs", "nfsd",      "tmpfs",      "ramfs",
    "fuse.gvfsd-fuse", "fuse.portal",
};

// The table writes space, tab, line feed and backslash in names as \040, \011, \012 and \134.
std::string unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto octal = field.substr(i + 1, 3);
            if (octal.size() == 3
                && std::all_of(octal.begin(), octal.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((octal[0] - '0') * 64 + (octal[1] - '0') * 8 + (octal[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

std::vector<std::string> drivesFromMountTable(std::string_view table)
{
    // Mount point -> file system type of its last mount.
    std::map<std::string, std::string> points;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type))
            continue;
        points[unescape(point)] = type;
    }

    std::vector<std::string> drives;
    for (const auto& [point, type] : points) {
        if (point.empty() || point[0] != '/')
            continue;
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), type) != std::end(kLeftOut))
            continue;
        drives.push_back(point.back() == '/' ? point : point + '/');
    }
    // std::map already sorts by bytes, and "/" sorts before every other absolute path.
    return drives;
}

} // namespace platform::posix
