#include "platform/tempfolder.h"

#include "platform/win32/widestring.h"

#include <windows.h>

namespace platform {

namespace {

// Calls a Windows function of the (buffer, size) -> length kind, growing the buffer until the
// whole text fits. Returns the empty text when the call fails.
template <typename Call>
std::wstring fetchText(Call call)
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD n = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        // Too small: n is the size needed, including the terminating NUL.
        buffer.assign(n + 1, L'\0');
    }
}

} // namespace

TempFolder userTempFolder()
{
    const std::wstring reported = fetchText([](wchar_t* b, DWORD size) { return GetTempPathW(size, b); });
    if (reported.empty())
        return {};
    // The system may report the folder by its short (8.3) name; the program uses the long form.
    // A folder that does not exist cannot be expanded: then there is no temporary folder.
    std::wstring longPath = fetchText(
        [&](wchar_t* b, DWORD size) { return GetLongPathNameW(reported.c_str(), b, size); });
    if (longPath.empty())
        return {};
    if (longPath.back() != L'\\' && longPath.back() != L'/')
        longPath += L'\\';
    return {win32::narrow(longPath), {}};
}

} // namespace platform
