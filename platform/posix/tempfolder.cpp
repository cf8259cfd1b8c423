#include "platform/tempfolder.h"

#include <sys/stat.h>
#include <unistd.h>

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

// Why the folder is not safe to write into, or an empty text when it is. Another user who could
// put a link or a file of their own in it could make us overwrite one of the user's files.
std::string unsafeReason(const std::string& folder)
{
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return "The folder " + folder + " is a symbolic link.";
    if (!S_ISDIR(info.st_mode))
        return "The path " + folder + " is not a folder.";
    if (info.st_uid != geteuid())
        return "The folder " + folder + " belongs to another user.";
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return "The folder " + folder + " is open to other users.";
    return {};
}

} // namespace

TempFolder userTempFolder()
{
    const std::string folder = privateFolderPath();
    TempFolder result;
    result.path = folder + "/";
    if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        result.problem = std::strerror(errno);
        return result;
    }
    result.problem = unsafeReason(folder);
    return result;
}

} // namespace platform
