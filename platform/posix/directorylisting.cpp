#include "platform/directorylisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Where a file lies: its mount, device and inode. The mount id (statx, Linux 5.8 and later) tells
// two mounts of one file system apart, a bind mount from the folder it shows, which the device
// number cannot. Where the kernel gives no mount id, the device number is all there is to go by.
struct Place {
    std::uint64_t mount = 0; // 0: not known
    dev_t device = 0;
    ino_t inode = 0;
    bool isDirectory = false;
};

// The place of name in the folder dirFd ("" for the folder itself), without following a link at
// the end and without triggering an automount there.
std::optional<Place> placeOf(int dirFd, const char* name)
{
    struct statx info {};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(dirFd, name, flags, STATX_TYPE | STATX_INO | STATX_MNT_ID, &info) != 0)
        return std::nullopt;
    Place place;
    if (info.stx_mask & STATX_MNT_ID)
        place.mount = info.stx_mnt_id;
    place.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    place.inode = info.stx_ino;
    place.isDirectory = S_ISDIR(info.stx_mode);
    return place;
}

bool onTheSameMount(const Place& a, const Place& b)
{
    if (a.mount != 0 && b.mount != 0)
        return a.mount == b.mount;
    return a.device == b.device;
}

} // namespace

struct DirectoryListing::State {
    DIR* dir = nullptr;
    Place place;
    bool dotPending = false;
};

DirectoryListing::DirectoryListing(const std::string& folder) : state_(std::make_unique<State>())
{
    // O_NOFOLLOW: a folder swapped for a link after it was listed is not followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    const auto self = placeOf(fd, "");
    const auto parent = placeOf(fd, "..");
    if (!self || !parent) {
        ::close(fd);
        return;
    }
    state_->dir = ::fdopendir(fd);
    if (!state_->dir) {
        ::close(fd);
        return;
    }
    state_->place = *self;
    // Like a drive's root on Windows, the root of a mount lists no "." entry: its parent lies on
    // another mount, or, for "/", is the folder itself.
    const bool isOwnParent = parent->device == self->device && parent->inode == self->inode;
    state_->dotPending = onTheSameMount(*parent, *self) && !isOwnParent;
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
            // A folder on another mount is a mount point: the walk stops there.
            const auto place = placeOf(::dirfd(state_->dir), d->d_name);
            entry.isDirectory = place && place->isDirectory && onTheSameMount(*place, state_->place);
        }
        return true;
    }
}

} // namespace platform
