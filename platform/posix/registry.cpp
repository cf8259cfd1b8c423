#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kSoftware = "SOFTWARE";

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // getpwuid_r: the collector reads this on its own thread.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_dir)
        return found->pw_dir;
    return {};
}

// The folder that stands for key, or empty when the key has no such folder. Only SOFTWARE and
// its direct subkeys exist; the rest of a subkey's name is one folder name, backslashes and all
// (so it holds no "/").
std::string folderOfKey(const std::string& software, const std::string& key)
{
    if (software.empty() || key.size() < kSoftware.size()
        || ::strncasecmp(key.c_str(), kSoftware.data(), kSoftware.size()) != 0)
        return {};
    if (key.size() == kSoftware.size())
        return software;
    if (key[kSoftware.size()] != '\\' || key.size() == kSoftware.size() + 1)
        return {};
    const std::string name = key.substr(kSoftware.size() + 1);
    if (name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    return software + "/" + name;
}

} // namespace

RegistryRoot RegistryRoot::currentUser()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return {config};
    const std::string home = homeFolder();
    return {home.empty() ? std::string() : home + "/.config"};
}

struct TRegistry::State {
    DIR* dir = nullptr;
};

TRegistry::TRegistry(RegistryRoot root) : root_(std::move(root)), state_(std::make_unique<State>()) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    CloseKey();
    const std::string folder = folderOfKey(root_.location, key);
    if (folder.empty())
        return false;
    // A subkey's folder is never reached through a link (O_NOFOLLOW on its one name): a link in the
    // settings tree would lead the walk to /etc, /proc, or with ".." to the folder above. The
    // settings tree itself is taken where the user's settings are, link or not.
    const int noFollow = folder == root_.location ? 0 : O_NOFOLLOW;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow);
    if (fd < 0)
        return false;
    state_->dir = ::fdopendir(fd);
    if (!state_->dir)
        ::close(fd);
    return state_->dir != nullptr;
}

void TRegistry::CloseKey()
{
    if (state_->dir)
        ::closedir(state_->dir);
    state_->dir = nullptr;
}

void TRegistry::GetKeyNames(TStringList& names) const
{
    names.clear();
    if (!state_->dir)
        return;
    ::rewinddir(state_->dir);
    std::vector<std::string> found;
    while (const dirent* d = ::readdir(state_->dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        // A subkey is a real sub-folder; a link, even to a folder, is none.
        struct stat st {};
        if (d->d_type == DT_DIR
            || (d->d_type == DT_UNKNOWN && ::fstatat(::dirfd(state_->dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISDIR(st.st_mode)))
            found.emplace_back(d->d_name);
    }
    std::sort(found.begin(), found.end());
    for (auto& name : found)
        names.append(std::move(name));
}

} // namespace platform
