// libFuzzer target for the Linux version API: any bytes, taken as a program file (ELF section
// search, block extraction) and as a version block (the walk and the reader's look-ups), must
// fail cleanly or give values that lie inside the block.
#include "versioninfo/posix/versionsection.h"
#include "versioninfo/versionapi.h"
#include "versioninfo/versioninfo.h"
#include "versioninfo/versionwalker.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_versioninfo: %s\n", what);
        std::abort();
    }
}

void walk(const std::vector<unsigned char>& block)
{
    const auto* begin = block.data();
    const std::size_t size = block.size();

    const std::size_t length = versioninfo::versionBlockLength(begin, size);
    check(length <= size, "block length beyond the buffer");

    const char* paths[] = {"\\", "\\VarFileInfo\\Translation\\", "\\StringFileInfo\\040904e4\\CompanyName",
                           "\\StringFileInfo\\040904E4", "\\\\\\", "\\a\\b\\c\\d\\e"};
    for (const char* path : paths) {
        versioninfo::VersionValue value;
        if (versioninfo::findVersionValue(begin, size, path, value) == versioninfo::WalkStatus::Found) {
            check(value.data >= begin && value.data <= begin + size, "value outside the block");
            check(value.byteSize <= static_cast<std::size_t>(begin + size - value.data), "value runs past the block");
            volatile unsigned sum = 0;
            for (std::size_t i = 0; i < value.byteSize; ++i)
                sum = sum + value.data[i];
        }
    }

    TEXEVersionData data;
    try {
        versioninfo::readVersionStrings(begin, static_cast<uint32_t>(size), data);
    } catch (const EOSError&) {
        // A block without a usable translation: the reader's documented failure.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As a program file.
    std::vector<unsigned char> block;
    if (versioninfo::loadVersionBlock(versioninfo::MemoryReader(data, size), block) == 0) {
        check(versioninfo::versionBlockLength(block.data(), block.size()) == block.size(),
              "a loaded block is not sound");
        walk(block);
    }
    // As a block straight away, in a buffer of exactly its size so that AddressSanitizer sees
    // every read past its end. Blocks are at most 65535 bytes long.
    if (size <= 0xFFFF)
        walk(std::vector<unsigned char>(data, data + size));
    return 0;
}
