#include "platform/ownexe.h"

#include "platform/win32/widestring.h"

#include <windows.h>

namespace platform {

std::string ownExecutablePath()
{
    // GetModuleFileNameW truncates silently when the buffer is too small (it then fills it
    // completely), so grow until the name fits with room to spare. Long paths reach 32767.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return win32::narrow(buffer);
        }
        if (buffer.size() >= 65536)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
