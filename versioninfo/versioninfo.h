#pragma once
#include "versioninfo/eoserror.h"

#include <cstdint>
#include <string>

// The strings of a version block, each named after the entry it receives.
// A fresh record has all twelve empty.
struct TEXEVersionData {
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string OriginalFileName;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
    std::string PrivateBuild;
    std::string SpecialBuild;
};

// Reads the version block of FileName into Data: each field whose entry the block's first
// translation holds is set; the others are left as they were. Throws EOSError when the file has
// no readable block or the block has no translation.
void ReadVersionData(const std::string& FileName, TEXEVersionData& Data);

// The high 32 bits of the file version in the block's fixed part (major << 16 | minor);
// 0xFFFFFFFF when the block or its fixed part cannot be read.
uint32_t FileVersionMS(const std::string& FileName);

// "%d.%d" of the high and then the low 16 bits, both unsigned: 0x0001000A gives "1.10".
std::string FormatAppVersion(uint32_t fileVersionMS);

namespace versioninfo {

// Steps after reading: the first translation, then the twelve look-ups into Data. Throws
// EOSError when the translation cannot be found. Shared by ReadVersionData and the fuzz test.
void readVersionStrings(const void* block, uint32_t blockSize, TEXEVersionData& data);

} // namespace versioninfo
