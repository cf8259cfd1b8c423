#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// The drive roots found in a mount table in the format of /proc/self/mounts: the mount points of
// real file systems, each ending with "/", "/" first and then in path order.
//
// Left out: the kernel's pseudo file systems (proc, sysfs, cgroup, devpts, ...), which hold no
// files of the user; tmpfs and ramfs, which on Linux are the system's runtime folders (/run,
// /dev/shm, /sys/fs/cgroup, sandboxes) far more often than anything a user keeps files on; and
// FUSE's desktop bridges (gvfs, the portal), which are views of other places. overlay stays in: it
// is the root file system of every container. A point mounted twice counts once, as its last mount
// (the one visible there).
std::vector<std::string> drivesFromMountTable(std::string_view table);

} // namespace platform::posix
