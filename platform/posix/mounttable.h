#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace platform::posix {

// The drive roots found in a mount table in the format of /proc/self/mounts, read with glibc's
// getmntent_r (which also undoes the table's octal escapes of spaces, tabs, line feeds and
// backslashes in names). Each root ends with "/".
//
// "/" always comes first: the process's root is a drive even when the table does not list it
// (inside a chroot or some containers, the root is no mount point of its own) or when there is no
// table at all (table null: /proc not mounted). The mount points of real file systems follow in
// path order.
//
// Left out: the kernel's pseudo file systems (proc, sysfs, cgroup, devpts, ...), which hold no
// files of the user; tmpfs and ramfs, which on Linux are the system's runtime folders (/run,
// /dev/shm, /sys/fs/cgroup, sandboxes) far more often than anything a user keeps files on; and
// FUSE's desktop bridges (gvfs, the portal), which are views of other places. overlay stays in: it
// is the root file system of every container. A bind mount is a drive of its own. A point mounted
// twice counts once, as its last mount (the one visible there).
std::vector<std::string> drivesFromMountTable(std::FILE* table);

} // namespace platform::posix
