#include "platform/drives.h"

#include "platform/win32/widestring.h"

#include <windows.h>

namespace platform {

std::vector<std::string> logicalDrives()
{
    // A buffer of NUL-terminated roots ("C:\", "D:\", ...) ended by an empty one. The answer is
    // the size needed when the buffer is too small; drives may come and go between two calls.
    std::wstring buffer(128, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            std::vector<std::string> drives;
            for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1)
                drives.push_back(win32::narrow(p, wcslen(p)));
            return drives;
        }
        buffer.assign(n + 1, L'\0');
    }
    return {};
}

} // namespace platform
