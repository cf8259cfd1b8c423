#include "versioninfo/posix/elfsection.h"

#include <array>

namespace versioninfo {

namespace {

constexpr uint32_t sectionTypeNoBits = 8; // SHT_NOBITS: takes no room in the file
constexpr uint16_t extendedIndex = 0xFFFF; // SHN_XINDEX

uint64_t littleEndian(const unsigned char* p, std::size_t bytes)
{
    uint64_t value = 0;
    for (std::size_t i = bytes; i-- > 0;)
        value = (value << 8) | p[i];
    return value;
}

// Where the fields we need sit in the two classes of ELF file.
struct Layout {
    std::size_t headerSize;
    std::size_t shoff, shoffBytes, shentsize, shnum, shstrndx;
    std::size_t sectionHeaderSize;
    std::size_t nameField, typeField, offsetField, sizeField, linkField, wordBytes;
};

constexpr Layout elf32{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0, 4, 16, 20, 24, 4};
constexpr Layout elf64{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0, 4, 24, 32, 40, 8};

struct SectionHeader {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
};

class SectionTable {
public:
    SectionTable(const ByteReader& file, const Layout& layout, uint64_t offset, uint64_t entrySize)
        : file_(file), layout_(layout), offset_(offset), entrySize_(entrySize) {}

    std::optional<SectionHeader> at(uint64_t index) const
    {
        if (index > (file_.size() - offset_) / entrySize_)
            return std::nullopt;
        std::array<unsigned char, 64> raw{};
        if (!file_.readAt(offset_ + index * entrySize_, raw.data(), layout_.sectionHeaderSize))
            return std::nullopt;
        SectionHeader header;
        header.name = static_cast<uint32_t>(littleEndian(raw.data() + layout_.nameField, 4));
        header.type = static_cast<uint32_t>(littleEndian(raw.data() + layout_.typeField, 4));
        header.offset = littleEndian(raw.data() + layout_.offsetField, layout_.wordBytes);
        header.size = littleEndian(raw.data() + layout_.sizeField, layout_.wordBytes);
        header.link = static_cast<uint32_t>(littleEndian(raw.data() + layout_.linkField, 4));
        return header;
    }

private:
    const ByteReader& file_;
    const Layout& layout_;
    uint64_t offset_;
    uint64_t entrySize_;
};

bool liesInFile(const ByteReader& file, const SectionHeader& section)
{
    return section.type != sectionTypeNoBits && section.offset <= file.size()
        && section.size <= file.size() - section.offset;
}

bool nameMatches(const ByteReader& file, const SectionHeader& names, uint32_t nameOffset,
                 std::string_view name)
{
    // The name and its NUL must lie inside the string table.
    if (nameOffset > names.size || name.size() + 1 > names.size - nameOffset)
        return false;
    std::array<char, 256> text{};
    if (name.size() + 1 > text.size())
        return false;
    if (!file.readAt(names.offset + nameOffset, text.data(), name.size() + 1))
        return false;
    return std::string_view(text.data(), name.size()) == name && text[name.size()] == '\0';
}

} // namespace

std::optional<SectionRange> findElfSection(const ByteReader& file, std::string_view name)
{
    std::array<unsigned char, 64> header{};
    if (!file.readAt(0, header.data(), 16))
        return std::nullopt;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F')
        return std::nullopt;
    if (header[5] != 1) // little-endian only
        return std::nullopt;
    const Layout* layout = header[4] == 1 ? &elf32 : header[4] == 2 ? &elf64 : nullptr;
    if (layout == nullptr || !file.readAt(0, header.data(), layout->headerSize))
        return std::nullopt;

    const uint64_t tableOffset = littleEndian(header.data() + layout->shoff, layout->shoffBytes);
    const uint64_t entrySize = littleEndian(header.data() + layout->shentsize, 2);
    uint64_t count = littleEndian(header.data() + layout->shnum, 2);
    uint64_t namesIndex = littleEndian(header.data() + layout->shstrndx, 2);
    if (tableOffset == 0 || tableOffset >= file.size() || entrySize < layout->sectionHeaderSize)
        return std::nullopt;

    const SectionTable table(file, *layout, tableOffset, entrySize);
    // Files with very many sections keep the real count and string table index in section 0.
    if (count == 0 || namesIndex == extendedIndex) {
        const auto first = table.at(0);
        if (!first)
            return std::nullopt;
        if (count == 0)
            count = first->size;
        if (namesIndex == extendedIndex)
            namesIndex = first->link;
    }
    if (namesIndex >= count)
        return std::nullopt;
    const auto names = table.at(namesIndex);
    if (!names || !liesInFile(file, *names))
        return std::nullopt;

    for (uint64_t i = 1; i < count; ++i) {
        const auto section = table.at(i);
        if (!section)
            return std::nullopt; // the table runs past the end of the file
        if (nameMatches(file, *names, section->name, name) && liesInFile(file, *section))
            return SectionRange{section->offset, section->size};
    }
    return std::nullopt;
}

} // namespace versioninfo
