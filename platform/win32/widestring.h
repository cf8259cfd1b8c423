#pragma once
#include <string>

namespace platform::win32 {

// The program keeps text in UTF-8; Windows' wide calls take UTF-16. These convert at that edge.
// Invalid sequences become U+FFFD, so a name that is not valid UTF-16 can be shown but not reopened.
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
std::string narrow(const wchar_t* utf16, std::size_t length);

// The system's message text for an error code, without the trailing line break.
std::string systemMessage(unsigned long errorCode);

} // namespace platform::win32
