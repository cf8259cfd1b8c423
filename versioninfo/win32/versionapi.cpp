// The version API on Windows: thin wrappers around the system's own calls.
#include "versioninfo/versionapi.h"

#include "versioninfo/utf16.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string_view>

namespace versionapi {

namespace {

// A successful call resets this to 0.
thread_local uint32_t lastError = 0;

std::wstring widen(std::string_view text)
{
    const std::u16string wide = versioninfo::utf8ToUtf16(text);
    // wchar_t is 16 bits wide on Windows, so the units are copied one for one, surrogate pairs
    // included.
    return std::wstring(wide.begin(), wide.end());
}

// Keeps the call's own error code: later calls (the strings' destructors among them) must not
// change what lastErrorCode() reports.
template <typename Result>
Result remember(Result result)
{
    lastError = result ? 0 : static_cast<uint32_t>(::GetLastError());
    return result;
}

} // namespace

uint32_t getFileVersionInfoSize(const std::string& fileName)
{
    const std::wstring path = widen(fileName);
    DWORD handle = 0;
    // remember runs while path is still alive, so the code is saved before its destructor. A size
    // of 0 counts as failure.
    return remember(static_cast<uint32_t>(::GetFileVersionInfoSizeW(path.c_str(), &handle)));
}

bool getFileVersionInfo(const std::string& fileName, uint32_t size, void* data)
{
    const std::wstring path = widen(fileName);
    return remember(::GetFileVersionInfoW(path.c_str(), 0, size, data) != FALSE);
}

// The system call takes no buffer size, so blockSize has no effect here.
bool verQueryValue(const void* block, uint32_t /*blockSize*/, const std::string& subBlock,
                   const void** value, uint32_t* length)
{
    const std::wstring path = widen(subBlock);
    // Results go to locals first, which leaves the caller's variables untouched on failure.
    LPVOID found = nullptr;
    UINT foundLength = 0;
    if (!remember(::VerQueryValueW(block, path.c_str(), &found, &foundLength) != FALSE))
        return false;
    if (value != nullptr)
        *value = found;
    if (length != nullptr)
        *length = foundLength;
    return true;
}

uint32_t lastErrorCode() { return lastError; }

// Returns an empty string when the system has no text for the code, and does not change
// lastErrorCode().
std::string systemErrorMessage(uint32_t code)
{
    LPWSTR text = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, hence the cast
    // and the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 as they are, since no
    // arguments are passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string message;
    if (length != 0 && text != nullptr)
        message = versioninfo::utf16leToUtf8(text, length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace versionapi
