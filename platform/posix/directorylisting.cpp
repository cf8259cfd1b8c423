#include "platform/directorylisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform {

struct DirectoryListing::State {
    DIR* dir = nullptr;
    dev_t device = 0;
    bool dotPending = false;
};

DirectoryListing::DirectoryListing(const std::string& folder) : state_(std::make_unique<State>())
{
    // O_NOFOLLOW: a folder swapped for a link after it was listed is not followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat self {};
    struct stat parent {};
    if (::fstat(fd, &self) != 0 || ::fstatat(fd, "..", &parent, 0) != 0) {
        ::close(fd);
        return;
    }
    state_->dir = ::fdopendir(fd);
    if (!state_->dir) {
        ::close(fd);
        return;
    }
    state_->device = self.st_dev;
    // Like a drive's root on Windows, the root of a file system lists no "." entry: its parent
    // is on another device, or, for "/", is the folder itself.
    state_->dotPending = parent.st_dev == self.st_dev && parent.st_ino != self.st_ino;
}

DirectoryListing::~DirectoryListing()
{
    if (state_->dir)
        ::closedir(state_->dir);
}

bool DirectoryListing::isOpen() const
{
    return state_->dir != nullptr;
}

bool DirectoryListing::next(DirectoryEntry& entry)
{
    if (!state_->dir)
        return false;
    if (state_->dotPending) {
        state_->dotPending = false;
        entry.name.assign(1, '.'); // (not = ".": GCC 12 warns wrongly about that at -O3)
        entry.isDirectory = true;
        return true;
    }
    for (;;) {
        const dirent* d = ::readdir(state_->dir);
        if (!d)
            return false; // the end, or a failure: either way the listing is over
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        entry.name = d->d_name;
        entry.isDirectory = false;
        if (d->d_type == DT_DIR || d->d_type == DT_UNKNOWN) {
            struct stat st {};
            entry.isDirectory = ::fstatat(::dirfd(state_->dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
                                && S_ISDIR(st.st_mode) && st.st_dev == state_->device;
        }
        return true;
    }
}

} // namespace platform
