#include "platform/registry.h"

#include "platform/win32/widestring.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace platform {

RegistryRoot RegistryRoot::currentUser()
{
    return {};
}

struct TRegistry::State {
    HKEY key = nullptr;
};

TRegistry::TRegistry(RegistryRoot root) : root_(std::move(root)), state_(std::make_unique<State>()) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    CloseKey();
    const std::wstring path = win32::widen(root_.location.empty() ? key : root_.location + "\\" + key);
    // Read access where it is granted, else enough to list subkeys, else at least to query.
    // No registry-view flag: a 32-bit program sees the registry as 32-bit programs do.
    for (REGSAM access : {REGSAM(KEY_READ), REGSAM(STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS),
                          REGSAM(KEY_QUERY_VALUE)}) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &opened) == ERROR_SUCCESS) {
            state_->key = opened;
            return true;
        }
    }
    return false;
}

void TRegistry::CloseKey()
{
    if (state_->key)
        RegCloseKey(state_->key);
    state_->key = nullptr;
}

void TRegistry::GetKeyNames(TStringList& names) const
{
    names.clear();
    if (!state_->key)
        return;
    DWORD count = 0;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(state_->key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr)
        != ERROR_SUCCESS)
        return;
    // Key names are at most 255 characters; the buffer also fits a longer name added meanwhile.
    std::vector<wchar_t> buffer(std::max<DWORD>(longest, 255) + 1);
    for (DWORD index = 0; index < count; ++index) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS status = RegEnumKeyExW(state_->key, index, buffer.data(), &length, nullptr, nullptr,
                                             nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break; // keys deleted since the count was taken
        if (status != ERROR_SUCCESS)
            continue;
        names.append(win32::narrow(buffer.data(), length));
    }
}

} // namespace platform
