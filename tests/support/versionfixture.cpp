/*
 * Makes small files that carry a version block, or none, for tests that read such blocks back. On
 * Linux the section list goes through elfImage, which builds the whole file in memory before it is
 * written; on Windows the running test program is copied and the copy's resources are replaced.
 * Both ways end in the same per-process folder, so a second call with the same name overwrites the
 * first file.
 */
#include "support/versionfixture.h"

#include "platform/ownexe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace versionfixture {

namespace {

// Stores the value lowest byte first, whatever the host's byte order: 62 in 2 bytes becomes 3E 00.
// It overwrites and never grows the vector, so the range must already exist, and bytes may be at
// most 8.
void put(std::vector<unsigned char>& out, std::size_t at, uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Going through char8_t marks the text as UTF-8; a plain char string would be read in the ANSI
// code page on Windows.
std::filesystem::path fromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string toUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// One folder per test process, so that parallel runs never share a file; removed at exit.
struct FixtureFolder {
    FixtureFolder()
        : path(fromUtf8(testing::TempDir()) / ("tidyglow-versioninfo-" + std::to_string(processId())))
    {
        std::filesystem::create_directories(path);
    }
    ~FixtureFolder()
    {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    static unsigned long processId()
    {
#ifdef _WIN32
        return ::GetCurrentProcessId();
#else
        return static_cast<unsigned long>(::getpid());
#endif
    }
    std::filesystem::path path;
};

const std::filesystem::path& fixtureFolder()
{
    // Made on the first call and destroyed at normal exit, so returned paths are good only while
    // the process runs.
    static const FixtureFolder folder;
    return folder.path;
}

} // namespace

std::vector<unsigned char> elfImage(bool is64Bit, const std::vector<Section>& sections)
{
    const std::size_t headerSize = is64Bit ? 64 : 52;
    const std::size_t entrySize = is64Bit ? 64 : 40;
    const std::size_t word = is64Bit ? 8 : 4;

    std::vector<unsigned char> out(headerSize, 0);
    // Section data, then the name table, then the section headers.
    std::vector<std::pair<std::size_t, std::size_t>> placed; // offset, size
    // The leading zero byte makes offset 0 the empty name, which the null section uses. With .text
    // as the first section, its name sits at 1 and the next one at 7.
    std::vector<unsigned char> names{0};
    std::vector<std::size_t> nameOffsets;
    // Pads to a multiple of 8 before noting the offset: in a 64-bit image a one-byte first section
    // lies at 64 and the next at 72.
    auto place = [&](const std::vector<unsigned char>& bytes) {
        while (out.size() % 8 != 0)
            out.push_back(0);
        placed.emplace_back(out.size(), bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    for (const Section& section : sections) {
        nameOffsets.push_back(names.size());
        names.insert(names.end(), section.name.begin(), section.name.end());
        names.push_back(0);
    }
    // The table's own name must go in before place(names) copies the table into the image.
    const std::size_t namesName = names.size();
    for (const char c : std::string(".shstrtab"))
        names.push_back(static_cast<unsigned char>(c));
    names.push_back(0);
    for (const Section& section : sections)
        place(section.bytes);
    place(names);
    while (out.size() % 8 != 0)
        out.push_back(0);

    const std::size_t tableOffset = out.size();
    const std::size_t count = sections.size() + 2; // the null section, ours, the name table
    // The zero fill leaves entry 0 as the null section and clears the fields that header() does
    // not set.
    out.resize(tableOffset + count * entrySize, 0);
    auto header = [&](std::size_t index, std::size_t name, uint32_t type, std::pair<std::size_t, std::size_t> range) {
        const std::size_t at = tableOffset + index * entrySize;
        put(out, at, name, 4);
        put(out, at + 4, type, 4);
        put(out, at + (is64Bit ? 24 : 16), range.first, word);
        put(out, at + (is64Bit ? 32 : 20), range.second, word);
    };
    for (std::size_t i = 0; i < sections.size(); ++i)
        header(i + 1, nameOffsets[i], 1 /* PROGBITS */, placed[i]);
    header(count - 1, namesName, 3 /* STRTAB */, placed.back());

    // The header is filled in last, over the bytes reserved at the start, because the table's
    // offset is known only now.
    const unsigned char ident[] = {0x7F, 'E', 'L', 'F', static_cast<unsigned char>(is64Bit ? 2 : 1), 1, 1};
    std::copy(std::begin(ident), std::end(ident), out.begin());
    put(out, 16, 2, 2);                        // an executable
    put(out, 18, is64Bit ? 62 : 3, 2);         // x86-64 or i386
    put(out, 20, 1, 4);                        // version 1
    put(out, is64Bit ? 0x28 : 0x20, tableOffset, word);
    put(out, is64Bit ? 0x34 : 0x28, headerSize, 2);
    put(out, is64Bit ? 0x3A : 0x2E, entrySize, 2);
    put(out, is64Bit ? 0x3C : 0x30, count, 2);
    // Index of the name table, the last entry; readers need it to look up any section by name.
    put(out, is64Bit ? 0x3E : 0x32, count - 1, 2);
    return out;
}

std::string writeProgramWithBlock(const std::string& name, const std::vector<unsigned char>* block)
{
#ifdef _WIN32
    const std::filesystem::path path = fixtureFolder() / (name + ".exe");
    const std::filesystem::path self = fromUtf8(platform::ownExecutablePath());
    if (!::CopyFileW(self.c_str(), path.c_str(), FALSE))
        throw std::runtime_error("cannot copy the test program");
    HANDLE update = ::BeginUpdateResourceW(path.c_str(), TRUE); // drop all existing resources
    if (update == nullptr)
        throw std::runtime_error("cannot update resources");
    if (block != nullptr
        && !::UpdateResourceW(update, MAKEINTRESOURCEW(16) /* RT_VERSION */, MAKEINTRESOURCEW(1),
                              1033, const_cast<unsigned char*>(block->data()),
                              static_cast<DWORD>(block->size()))) {
        ::EndUpdateResourceW(update, TRUE);
        throw std::runtime_error("cannot add the version resource");
    }
    if (!::EndUpdateResourceW(update, FALSE))
        throw std::runtime_error("cannot write the resources");
    return toUtf8(path);
#else
    const std::filesystem::path path = fixtureFolder() / name;
    std::vector<Section> sections{{".text", {0xC3}}};
    // A null block leaves the section out, while an empty vector still gives a section of size 0.
    if (block != nullptr)
        sections.push_back({".tidyglow_version", *block});
    const std::vector<unsigned char> image = elfImage(true, sections);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // One check covers opening, writing and flushing, as an earlier failure keeps the stream in a
    // failed state.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    return toUtf8(path);
#endif
}

} // namespace versionfixture
