#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace versioninfo {

// Version blocks hold their names and texts in UTF-16, little-endian; the program's strings are
// UTF-8. Broken sequences on either side become U+FFFD instead of failing.

// Converts `units` UTF-16LE code units starting at `bytes` (no alignment needed).
std::string utf16leToUtf8(const void* bytes, std::size_t units);

std::u16string utf8ToUtf16(std::string_view text);

} // namespace versioninfo
