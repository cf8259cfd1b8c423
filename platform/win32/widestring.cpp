/*
 * Converts text between UTF-8 and UTF-16 and fetches system error messages as UTF-8. Both
 * conversions ask for the length first, then fill a string of exactly that size. Text that is
 * empty, longer than INT_MAX or refused by the system comes back as an empty string.
 */
#include "platform/win32/widestring.h"

#include <windows.h>

#include <climits>

namespace platform::win32 {

std::wstring widen(const std::string& utf8)
{
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int inLength = static_cast<int>(utf8.size());
    // With the length given, n counts no terminating NUL, and NULs inside the text are converted
    // like other characters.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, out.data(), n);
    return out;
}

std::string narrow(const wchar_t* utf16, std::size_t length)
{
    if (length == 0 || length > static_cast<std::size_t>(INT_MAX))
        return {};
    const int inLength = static_cast<int>(length);
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16, inLength, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, inLength, out.data(), n, nullptr, nullptr);
    return out;
}

std::string narrow(const std::wstring& utf16)
{
    return narrow(utf16.data(), utf16.size());
}

std::string systemMessage(unsigned long errorCode)
{
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (n > 0 && text) {
        std::size_t length = n;
        while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n'
                              || text[length - 1] == L' '))
            --length;
        message = narrow(text, length);
    }
    // FormatMessageW allocated this buffer, so it is released here, after narrow has copied the
    // text.
    if (text)
        LocalFree(text);
    // A code without a message text still yields something to show, such as "System error 12345".
    if (message.empty())
        message = "System error " + std::to_string(errorCode);
    return message;
}

} // namespace platform::win32
