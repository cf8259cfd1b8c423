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

// The listing reads the folder's entries straight from the kernel, a buffer at a time: the C
// library's own listing (fdopendir, readdir) adds three system calls to every folder, for checks
// already made here, and the folder walk spends most of its time in system calls.
struct DirectoryListing::State {
    static constexpr std::size_t kBufferSize = 32 * 1024; // as much as the C library reads at once

    int fd = -1;
    Place place;
    bool dotPending = false;
    std::unique_ptr<char[]> buffer;
    std::size_t filled = 0;   // bytes of entries in the buffer
    std::size_t consumed = 0; // of which handed out

    void start(int folder, const Place& where, bool listsDot)
    {
        fd = folder;
        place = where;
        dotPending = listsDot;
        buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    }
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
    // Like a drive's root on Windows, the root of a mount lists no "." entry: its parent lies on
    // another mount, or, for "/", is the folder itself.
    const bool isOwnParent = parent->device == self->device && parent->inode == self->inode;
    state_->start(fd, *self, onTheSameMount(*parent, *self) && !isOwnParent);
}

DirectoryListing::DirectoryListing(const DirectoryListing& parent, const DirectoryEntry& entry, const std::string&)
    : state_(std::make_unique<State>())
{
    if (parent.state_->fd < 0 || !entry.isDirectory)
        return;
    const int fd = ::openat(parent.state_->fd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // The entry was a folder on the parent's mount when it was read; one that is no longer is
    // left alone, as the walk stops at mount points. So the folder is no mount's root, and lists
    // its "." entry.
    const auto self = placeOf(fd, "");
    if (!self || !onTheSameMount(*self, parent.state_->place)) {
        ::close(fd);
        return;
    }
    state_->start(fd, *self, true);
}

DirectoryListing::~DirectoryListing()
{
    if (state_->fd >= 0)
        ::close(state_->fd);
}

bool DirectoryListing::isOpen() const
{
    return state_->fd >= 0;
}

bool DirectoryListing::next(DirectoryEntry& entry)
{
    State& s = *state_;
    if (s.fd < 0)
        return false;
    if (s.dotPending) {
        s.dotPending = false;
        entry.name.assign(1, '.'); // (not = ".": GCC 12 warns wrongly about that at -O3)
        entry.isDirectory = true;
        return true;
    }
    for (;;) {
        if (s.consumed >= s.filled) {
            const ssize_t got = ::getdents64(s.fd, s.buffer.get(), State::kBufferSize);
            if (got <= 0)
                return false; // the end, or a failure: either way the listing is over
            s.filled = static_cast<std::size_t>(got);
            s.consumed = 0;
        }
        // The kernel lays its records out as the C library's dirent64, each aligned for it.
        const auto* d = reinterpret_cast<const dirent64*>(s.buffer.get() + s.consumed);
        s.consumed += d->d_reclen;
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        entry.name = d->d_name;
        entry.isDirectory = false;
        if (d->d_type == DT_DIR || d->d_type == DT_UNKNOWN) {
            // A folder on another mount is a mount point: the walk stops there.
            const auto place = placeOf(s.fd, d->d_name);
            entry.isDirectory = place && place->isDirectory && onTheSameMount(*place, s.place);
        }
        return true;
    }
}

} // namespace platform
