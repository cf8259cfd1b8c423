#pragma once
#include <memory>
#include <string>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

// One open directory listing: started by the constructor, entries fetched one by one, closed by
// the destructor. Entries come in the order the file system gives them.
//
// Windows: FindFirstFileW on the folder followed by "\*", then FindNextFileW, then FindClose;
// every entry is listed, whatever its attributes. The system lists "." and ".." first in every
// folder but a drive's root.
// POSIX: the same shape over open/getdents64. The listing yields "." first, except for the root
// of a mount (a mount point, or the process's root), and no "..". An entry is a directory only
// when it is a real directory (not a symbolic link) on the same mount as the listed folder, told
// by the mount's identity rather than the device number, so a walk stops at every mount point,
// bind mounts included (each is a drive of its own), and never follows a link.
class DirectoryListing {
public:
    explicit DirectoryListing(const std::string& folder);
    // The folder that `parent` gave as its directory entry `entry`, whose path is `folder`. On
    // POSIX it is opened from the parent's open folder and compared with the parent's mount, which
    // spares the system a path to resolve and a look at the folder's own parent; a folder found
    // on another mount (put there since the entry was read) is not opened. Windows opens `folder`.
    DirectoryListing(const DirectoryListing& parent, const DirectoryEntry& entry, const std::string& folder);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // False when the listing could not be started (missing, unreadable, not a folder, ...).
    bool isOpen() const;
    // The next entry; false when there is none or fetching it failed.
    bool next(DirectoryEntry& entry);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
