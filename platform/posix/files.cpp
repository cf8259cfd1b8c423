#include "platform/files.h"
#include "platform/posix/writeall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

WriteOutcome failure(WriteStatus status, int error)
{
    return {status, std::strerror(error)};
}

} // namespace

WriteOutcome posix::writeAll(int fd, const void* data, std::size_t size)
{
    const char* next = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t written = write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failure(WriteStatus::WriteFailed, written < 0 ? errno : ENOSPC);
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

WriteOutcome writeWholeFile(const std::string& path, const void* data, std::size_t size)
{
    // O_NOFOLLOW: a link planted at the path makes the open fail rather than redirect the write.
    // O_NONBLOCK: a planted FIFO must not hang us; it is refused below as not a regular file.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                        S_IRUSR | S_IWUSR);
    if (fd < 0)
        return failure(WriteStatus::CannotCreate, errno);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return failure(WriteStatus::CannotCreate, error);
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return {WriteStatus::CannotCreate, "The path is not a regular file."};
    }
    const WriteOutcome written = posix::writeAll(fd, data, size);
    if (written.status != WriteStatus::Ok) {
        close(fd);
        return written;
    }
    if (close(fd) != 0)
        return failure(WriteStatus::WriteFailed, errno);
    return {};
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool readRegularFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // O_NONBLOCK: opening a FIFO or a device would otherwise wait for the other end; here it
    // opens at once and is refused below. A regular file reads as it always does.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // The size is a first guess only: the file may grow or shrink while it is read.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t filled = 0;
        for (;;) {
            if (filled == bytes.size())
                bytes.resize(bytes.size() * 2);
            const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        bytes.resize(ok ? filled : 0);
    }
    close(fd);
    return ok;
}

} // namespace platform
