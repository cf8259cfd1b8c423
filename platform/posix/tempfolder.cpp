#include "platform/tempfolder.h"
#include "platform/posix/writeall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder we keep our files in. $XDG_RUNTIME_DIR is private to the user already; the system
// temporary folder is shared, so there the folder's name carries the user id.
std::string privateFolderPath()
{
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime.front() == '/')
        return withoutTrailingSlashes(runtime) + "/tidyglow";
    std::string base = environment("TMPDIR");
    if (base.empty() || base.front() != '/')
        base = "/tmp";
    return withoutTrailingSlashes(base) + "/tidyglow-" + std::to_string(geteuid());
}

// Why the opened folder is not safe to write into, or an empty text when it is. Another user who
// could put a link or a file of their own in it could make us overwrite one of the user's files.
std::string unsafeReason(const std::string& folder, int descriptor)
{
    struct stat info {};
    if (fstat(descriptor, &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "The path " + folder + " is not a folder.";
    if (info.st_uid != geteuid())
        return "The folder " + folder + " belongs to another user.";
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return "The folder " + folder + " is open to other users.";
    return {};
}

WriteOutcome failure(WriteStatus status, int error)
{
    return {status, std::strerror(error)};
}

} // namespace

struct OpenedTempFolder::Handle {
    int descriptor = -1;
    ~Handle()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
};

struct StagedFile::State {
    std::shared_ptr<const OpenedTempFolder::Handle> folder;
    std::string name;
    WriteOutcome staged;   // how staging went
    int unnamed = -1;      // the unnamed file holding the bytes, where the file system makes them
    const void* data = nullptr; // otherwise the bytes, written under a passing name at publish
    std::size_t size = 0;
    bool published = false;

    ~State()
    {
        if (unnamed >= 0)
            close(unnamed);
    }
};

TempFolder userTempFolder()
{
    const OpenedTempFolder folder = OpenedTempFolder::open();
    return {folder.path(), folder.problem()};
}

OpenedTempFolder::OpenedTempFolder() = default;
OpenedTempFolder::~OpenedTempFolder() = default;
OpenedTempFolder::OpenedTempFolder(OpenedTempFolder&&) noexcept = default;
OpenedTempFolder& OpenedTempFolder::operator=(OpenedTempFolder&&) noexcept = default;

OpenedTempFolder OpenedTempFolder::open()
{
    const std::string folder = privateFolderPath();
    OpenedTempFolder result;
    result.m_folder.path = folder + "/";
    if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        result.m_folder.problem = std::strerror(errno);
        return result;
    }
    // O_NOFOLLOW: a link in the folder's place is refused, not followed; the checks then read
    // the folder that was opened, and everything else goes through it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ELOOP || (lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode)))
            result.m_folder.problem = "The folder " + folder + " is a symbolic link.";
        else if (error == ENOTDIR)
            result.m_folder.problem = "The path " + folder + " is not a folder.";
        else
            result.m_folder.problem = std::strerror(error);
        return result;
    }
    auto handle = std::make_shared<Handle>();
    handle->descriptor = fd;
    result.m_folder.problem = unsafeReason(folder, fd);
    if (result.m_folder.problem.empty())
        result.m_handle = std::move(handle);
    return result;
}

StagedFile OpenedTempFolder::stage(const std::string& name, const void* data, std::size_t size) const
{
    StagedFile file;
    file.m_state = std::make_unique<StagedFile::State>();
    StagedFile::State& s = *file.m_state;
    s.folder = m_handle;
    s.name = name;
    if (!m_handle) {
        s.staged = {WriteStatus::CannotCreate, m_folder.problem.empty() ? "No folder" : m_folder.problem};
        return file;
    }
#ifdef O_TMPFILE
    s.unnamed = openat(m_handle->descriptor, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (s.unnamed >= 0) {
        s.staged = posix::writeAll(s.unnamed, data, size);
        if (s.staged.status != WriteStatus::Ok) {
            close(s.unnamed); // and the unnamed file is gone
            s.unnamed = -1;
        }
        return file;
    }
    // File systems without unnamed files answer one of these; the file is then written under
    // a passing name when it is published.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        s.staged = failure(WriteStatus::CannotCreate, errno);
        return file;
    }
#endif
    s.data = data;
    s.size = size;
    return file;
}

StagedFile::StagedFile() = default;
StagedFile::~StagedFile() = default;
StagedFile::StagedFile(StagedFile&&) noexcept = default;
StagedFile& StagedFile::operator=(StagedFile&&) noexcept = default;

bool StagedFile::stagingFailed() const
{
    return m_state && m_state->staged.status != WriteStatus::Ok;
}

WriteOutcome StagedFile::publish()
{
    if (!m_state)
        return {WriteStatus::CannotCreate, "Nothing staged"};
    State& s = *m_state;
    if (s.staged.status != WriteStatus::Ok || s.published)
        return s.staged;
    s.published = true;
    const int folder = s.folder->descriptor;

    // The passing name is this process's own, and starts with a dot like every file that is no
    // business of the user's; it lives only until the rename below.
    static std::atomic<unsigned> serial{0};
    const std::string passing = "." + s.name + "." + std::to_string(getpid()) + "-" + std::to_string(serial++);
    unlinkat(folder, passing.c_str(), 0); // left by a killed process that had our process id

    if (s.unnamed >= 0) {
        // The unnamed file gets the passing name. Naming an open file directly needs a
        // privilege; through /proc it needs none.
        bool named = linkat(s.unnamed, "", folder, passing.c_str(), AT_EMPTY_PATH) == 0;
        if (!named) {
            const std::string self = "/proc/self/fd/" + std::to_string(s.unnamed);
            named = linkat(AT_FDCWD, self.c_str(), folder, passing.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        const int error = errno;
        close(s.unnamed);
        s.unnamed = -1;
        if (!named)
            return s.staged = failure(WriteStatus::CannotCreate, error);
    } else {
        const int fd = openat(folder, passing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd < 0)
            return s.staged = failure(WriteStatus::CannotCreate, errno);
        WriteOutcome written = posix::writeAll(fd, s.data, s.size);
        if (close(fd) != 0 && written.status == WriteStatus::Ok)
            written = failure(WriteStatus::WriteFailed, errno);
        if (written.status != WriteStatus::Ok) {
            unlinkat(folder, passing.c_str(), 0);
            return s.staged = written;
        }
    }
    // One step: whoever opens the name gets the old file or this one, each whole. A link at the
    // name is replaced, never followed.
    if (renameat(folder, passing.c_str(), folder, s.name.c_str()) != 0) {
        const int error = errno;
        unlinkat(folder, passing.c_str(), 0);
        return s.staged = failure(WriteStatus::CannotCreate, error);
    }
    return s.staged;
}

} // namespace platform
