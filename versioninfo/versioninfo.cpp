#include "versioninfo/versioninfo.h"

#include "versioninfo/utf16.h"
#include "versioninfo/versionapi.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// VS_FIXEDFILEINFO: thirteen 32-bit words; the file version's high half is the third.
constexpr uint32_t fixedPartSize = 52;
constexpr std::size_t fileVersionMSOffset = 8;

// The buffer for a block, released on every way out.
struct VersionBuffer {
    explicit VersionBuffer(uint32_t byteCount) : bytes(new unsigned char[byteCount]()), size(byteCount) {}
    std::unique_ptr<unsigned char[]> bytes;
    uint32_t size;
};

uint32_t readWord32(const void* p)
{
    unsigned char b[4];
    std::memcpy(b, p, 4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8
        | static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint16_t readWord16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A looked-up value, kept to the part of it that lies inside the block: a text entry of the
// wrong type reports its length in bytes, not characters, and must not lead past the block.
struct Found {
    const unsigned char* data = nullptr;
    uint32_t length = 0;    // as the look-up reported it
    std::size_t inside = 0; // bytes from data to the block's end
};

bool lookUp(const void* block, uint32_t bufferSize, const std::string& path, Found& found)
{
    // The block ends where its root's wLength says, or at the buffer's end if that comes first:
    // on Windows the buffer is larger than the block.
    uint32_t blockSize = bufferSize;
    if (bufferSize >= 2)
        blockSize = std::min<uint32_t>(bufferSize, readWord16(static_cast<const unsigned char*>(block)));
    const void* value = nullptr;
    if (!versionapi::verQueryValue(block, bufferSize, path, &value, &found.length))
        return false;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const auto at = reinterpret_cast<std::uintptr_t>(value);
    if (at < begin || at - begin > blockSize)
        return false;
    found.data = static_cast<const unsigned char*>(value);
    found.inside = blockSize - (at - begin);
    return true;
}

// The value's text up to its first NUL, never past its length or the block.
std::string textUpToNul(const Found& value)
{
    const std::size_t limit = std::min<std::size_t>(value.length, value.inside / 2);
    std::size_t units = 0;
    while (units < limit && readWord16(value.data + 2 * units) != 0)
        ++units;
    return versioninfo::utf16leToUtf8(value.data, units);
}

} // namespace

namespace versioninfo {

void readVersionStrings(const void* block, uint32_t blockSize, TEXEVersionData& data)
{
    Found translation;
    if (!lookUp(block, blockSize, "\\VarFileInfo\\Translation\\", translation))
        RaiseLastOSError();
    if (translation.length < 4 || translation.inside < 4) // not even one pair to read
        throw EOSError(versionapi::errorResourceTypeNotFound);

    const unsigned char* pair = translation.data;
    char text[16];
    std::snprintf(text, sizeof text, "%.4x%.4x", static_cast<unsigned>(readWord16(pair)),
                  static_cast<unsigned>(readWord16(pair + 2)));
    const std::string table = std::string("\\StringFileInfo\\") + text;

    const std::array<std::pair<const char*, std::string*>, 12> fields{{
        {"\\CompanyName", &data.CompanyName},
        {"\\FileDescription", &data.FileDescription},
        {"\\FileVersion", &data.FileVersion},
        {"\\InternalName", &data.InternalName},
        {"\\LegalCopyright", &data.LegalCopyright},
        {"\\LegalTrademarks", &data.LegalTrademarks},
        {"\\OriginalFileName", &data.OriginalFileName},
        {"\\ProductName", &data.ProductName},
        {"\\ProductVersion", &data.ProductVersion},
        {"\\Comments", &data.Comments},
        {"\\PrivateBuild", &data.PrivateBuild},
        {"\\SpecialBuild", &data.SpecialBuild},
    }};
    for (const auto& [name, field] : fields) {
        Found value;
        if (lookUp(block, blockSize, table + name, value))
            *field = textUpToNul(value);
    }
}

} // namespace versioninfo

void ReadVersionData(const std::string& FileName, TEXEVersionData& Data)
{
    const uint32_t size = versionapi::getFileVersionInfoSize(FileName);
    if (size == 0)
        RaiseLastOSError();
    const VersionBuffer buffer(size);
    if (!versionapi::getFileVersionInfo(FileName, buffer.size, buffer.bytes.get()))
        RaiseLastOSError();
    versioninfo::readVersionStrings(buffer.bytes.get(), buffer.size, Data);
}

uint32_t FileVersionMS(const std::string& FileName)
{
    constexpr uint32_t unreadable = 0xFFFFFFFF;
    const uint32_t size = versionapi::getFileVersionInfoSize(FileName);
    if (size == 0)
        return unreadable;
    const VersionBuffer buffer(size);
    if (!versionapi::getFileVersionInfo(FileName, buffer.size, buffer.bytes.get()))
        return unreadable;
    Found fixed;
    // A block without a fixed part answers the root with length 0: nothing to read there.
    if (!lookUp(buffer.bytes.get(), buffer.size, "\\", fixed) || fixed.length < fixedPartSize
        || fixed.inside < fixedPartSize)
        return unreadable;
    return readWord32(fixed.data + fileVersionMSOffset);
}

std::string FormatAppVersion(uint32_t fileVersionMS)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u", static_cast<unsigned>(fileVersionMS >> 16),
                  static_cast<unsigned>(fileVersionMS & 0xFFFF));
    return text;
}
