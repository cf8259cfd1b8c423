#pragma once
// Folder trees that tests build for themselves, and the walk checks they share.
#include "platform/directorylisting.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fixture {

namespace fs = std::filesystem;

inline std::string utf8(const fs::path& p)
{
    const auto s = p.u8string();
    return {s.begin(), s.end()};
}

inline fs::path fromUtf8(const std::string& s)
{
    return fs::path(std::u8string(s.begin(), s.end()));
}

// prefix followed by n, e.g. "g12". (Spelt out: GCC 12 warns wrongly about "x" + std::to_string(n).)
inline std::string numbered(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

inline int processId()
{
#ifdef _WIN32
    return static_cast<int>(_getpid());
#else
    return static_cast<int>(::getpid());
#endif
}

// A fresh folder under the system's temporary folder, removed again at the end. The process id
// in its name keeps test runs that share the machine apart.
class TempTree {
public:
    explicit TempTree(const std::string& name)
        : root_(fs::temp_directory_path() / fromUtf8("tidyglow-test-" + name + numbered("-", processId())))
    {
        std::error_code ignored;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
        fs::create_directories(root_);
    }
    ~TempTree()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const fs::path& root() const { return root_; }
    // The root as a drive root is reported: ending with the separator.
    std::string drive() const { return utf8(root_) + platform::kPathSeparator; }
    // The path the walk records for a folder below the root ("a/b" with either separator).
    std::string recorded(const std::string& relative) const
    {
        std::string out = drive() + relative;
        for (char& c : out)
            if (c == '/' || c == '\\')
                c = platform::kPathSeparator;
        return out + platform::kPathSeparator;
    }
    fs::path make(const std::string& relative) const
    {
        const fs::path p = root_ / fromUtf8(relative);
        fs::create_directories(p);
        return p;
    }

private:
    fs::path root_;
};

// Empty when paths is a depth-first pre-order walk of the drive: every path's parent is either the
// drive root or a folder still open on the walk's stack, and each path ends with exactly one
// separator. A fixture's "drive" is an ordinary folder whose listing has a "." entry, so its own
// path may come first. Otherwise a description of the first fault.
inline std::string preOrderFault(const std::vector<std::string>& paths, const std::string& drive)
{
    const char sep = platform::kPathSeparator;
    std::vector<std::string> open;
    for (const auto& p : paths) {
        if (p == drive && &p == &paths.front())
            continue;
        const std::string rest = p.compare(0, drive.size(), drive) == 0 ? p.substr(drive.size()) : "";
        if (rest.empty() || rest.front() == sep || rest.back() != sep
            || rest.find(std::string(2, sep)) != std::string::npos)
            return "not one folder below the drive, or bad separators: " + p;
        const std::string parent = p.substr(0, p.find_last_of(sep, p.size() - 2) + 1);
        while (!open.empty() && open.back() != parent)
            open.pop_back();
        if (open.empty() && parent != drive)
            return "out of pre-order: " + p;
        open.push_back(p);
    }
    return {};
}

#ifndef _WIN32
// Runs work in a child process and returns the lines it returned, or one line saying what went
// wrong (a line starting with "child: ").
inline std::vector<std::string> runInChild(const std::function<std::vector<std::string>()>& work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {"child: pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string text;
        for (const auto& line : work())
            text += line + '\0';
        const ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"child: the child process failed"};
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Runs work in a child process that, when the tests run as root, first gives up its rights, so
// that a folder with mode 000 really cannot be read. The fixture must be readable by everyone.
inline std::vector<std::string> runUnprivileged(const std::function<std::vector<std::string>()>& work)
{
    return runInChild([&]() -> std::vector<std::string> {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return {"child: cannot give up root's rights"};
        return work();
    });
}

// Called in a child process: gives it a mount namespace of its own, so that what it mounts is
// seen by nobody else and goes away with it. Root gets one directly; anybody else through a user
// namespace in which they are root. False when the system allows neither.
inline bool enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const auto uid = ::getuid();
        const auto gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Mounts made from here on must not spread back to the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The reason a test that needs enterOwnMountNamespace cannot run here.
inline constexpr const char* kNoMountNamespace =
    "child: this system gives a test process no mount namespace of its own";

// Bind-mounts the folder from onto the folder to (both must exist); false on failure.
inline bool bindMount(const fs::path& from, const fs::path& to)
{
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
}
#endif

} // namespace fixture
