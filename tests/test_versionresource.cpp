// The Linux build writes the program's version block with its own code; the Windows build
// compiles version.rc. Both must carry the same bytes: here the resource compiler's output
// (a .res file from windres) is compared with the block the Linux build wrote and with the
// block inside this test program's own file.
#include "platform/ownexe.h"
#include "support/testpaths.h"
#include "versioninfo/versionapi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

using Bytes = std::vector<unsigned char>;

namespace {

Bytes readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t word32(const Bytes& b, std::size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8
        | static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t word16(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

struct Resource {
    uint16_t type = 0;     // numeric type; named types are not needed here
    uint16_t name = 0;     // numeric name
    uint16_t language = 0;
    Bytes data;
};

// A .res file is a series of entries: DataSize, HeaderSize, TYPE and NAME (0xFFFF and a number,
// or a string), DataVersion, MemoryFlags, LanguageId, Version, Characteristics, then the data;
// each entry starts on a 32-bit boundary.
std::vector<Resource> parseRes(const Bytes& file)
{
    std::vector<Resource> out;
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        const uint32_t dataSize = word32(file, at);
        const uint32_t headerSize = word32(file, at + 4);
        if (headerSize < 32 || at + headerSize + dataSize > file.size())
            break;
        Resource r;
        std::size_t field = at + 8;
        auto ordinal = [&](uint16_t& value) {
            if (word16(file, field) == 0xFFFF) {
                value = word16(file, field + 2);
                field += 4;
            } else { // a name: skip its characters and NUL
                while (word16(file, field) != 0)
                    field += 2;
                field += 2;
            }
        };
        ordinal(r.type);
        ordinal(r.name);
        field = (field + 3) & ~std::size_t{3};
        r.language = word16(file, field + 6); // after DataVersion and MemoryFlags
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at + headerSize);
        r.data.assign(begin, begin + static_cast<std::ptrdiff_t>(dataSize));
        out.push_back(std::move(r));
        at = (at + headerSize + dataSize + 3) & ~std::size_t{3};
    }
    return out;
}

} // namespace

TEST(VersionResource, WindresCompilesTheSameBlockTheLinuxBuildWrites)
{
    const std::vector<Resource> resources = parseRes(readAll(testpaths::versionRes));
    std::optional<Resource> version;
    for (const Resource& r : resources)
        if (r.type == 16) // RT_VERSION
            version = r;
    ASSERT_TRUE(version.has_value()) << "no version resource in " << testpaths::versionRes;
    EXPECT_EQ(version->name, 1);
    EXPECT_EQ(version->language, 1033);

    const Bytes written = readAll(testpaths::versionBlock);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, version->data);

    // And the bytes that ended up in a linked program are those bytes too.
    const std::string self = platform::ownExecutablePath();
    const uint32_t size = versionapi::getFileVersionInfoSize(self);
    ASSERT_NE(size, 0u) << versionapi::systemErrorMessage(versionapi::lastErrorCode());
    Bytes embedded(size);
    ASSERT_TRUE(versionapi::getFileVersionInfo(self, size, embedded.data()));
    EXPECT_EQ(embedded, version->data);
}
