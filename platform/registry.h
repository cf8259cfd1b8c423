#pragma once
#include "platform/stringlist.h"

#include <memory>
#include <string>

namespace platform {

// Where the current user's registry keys are read from.
// Windows: the key under HKEY_CURRENT_USER that stands for HKEY_CURRENT_USER itself; empty for
// HKEY_CURRENT_USER (tests point it at keys of their own).
// POSIX: the folder that stands for HKEY_CURRENT_USER\SOFTWARE, the user's settings tree; its
// sub-folders are the keys below SOFTWARE.
struct RegistryRoot {
    std::string location;

    // Windows: HKEY_CURRENT_USER. POSIX: $XDG_CONFIG_HOME when it is an absolute path, else
    // $HOME/.config.
    static RegistryRoot currentUser();
};

// A read-only registry accessor with at most one open key, closed when the accessor goes.
class TRegistry {
public:
    explicit TRegistry(RegistryRoot root = RegistryRoot::currentUser());
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens key (a path below the root, parts separated by "\", no leading "\") for reading.
    // Windows asks for KEY_READ, then for STANDARD_RIGHTS_READ | KEY_QUERY_VALUE |
    // KEY_ENUMERATE_SUB_KEYS, then for KEY_QUERY_VALUE alone. POSIX knows the keys "SOFTWARE"
    // and "SOFTWARE\<name>" (a real sub-folder of the settings tree, never one reached through a
    // symbolic link). False when nothing could be opened.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();

    // Replaces the list's content with the names of the open key's direct subkeys, in the order
    // the registry enumerates them (POSIX: the real sub-folders, links left out, sorted by bytes,
    // as the Windows registry keeps them sorted). Empty when no key is open.
    void GetKeyNames(TStringList& names) const;

private:
    struct State;
    RegistryRoot root_;
    std::unique_ptr<State> state_;
};

} // namespace platform
