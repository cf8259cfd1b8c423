#include "versioninfo/posix/elfsection.h"

#include <elf.h>

#include <array>
#include <bit>

namespace versioninfo {

namespace {

// A file written in the other byte order would need every field swapped; none of ours is.
constexpr unsigned char kHostByteOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// What we need of a section header, in either class.
struct Section {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
};

bool liesInFile(const ByteReader& file, const Section& section)
{
    return section.type != SHT_NOBITS && section.offset <= file.size()
        && section.size <= file.size() - section.offset;
}

bool nameMatches(const ByteReader& file, const Section& names, uint32_t nameOffset, std::string_view name)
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

// The search through one class of file: Elf32_Ehdr with Elf32_Shdr, or Elf64_Ehdr with Elf64_Shdr.
template <typename FileHeader, typename SectionHeader>
std::optional<SectionRange> findSection(const ByteReader& file, std::string_view name)
{
    FileHeader header;
    if (!file.readAt(0, &header, sizeof header))
        return std::nullopt;
    const uint64_t tableOffset = header.e_shoff;
    const uint64_t entrySize = header.e_shentsize;
    uint64_t count = header.e_shnum;
    uint64_t namesIndex = header.e_shstrndx;
    if (tableOffset == 0 || tableOffset >= file.size() || entrySize < sizeof(SectionHeader))
        return std::nullopt;

    auto sectionAt = [&](uint64_t index) -> std::optional<Section> {
        if (index > (file.size() - tableOffset) / entrySize)
            return std::nullopt;
        SectionHeader raw;
        if (!file.readAt(tableOffset + index * entrySize, &raw, sizeof raw))
            return std::nullopt;
        return Section{raw.sh_name, raw.sh_type, raw.sh_offset, raw.sh_size, raw.sh_link};
    };

    // Files with very many sections keep the real count and string table index in section 0.
    if (count == 0 || namesIndex == SHN_XINDEX) {
        const auto first = sectionAt(0);
        if (!first)
            return std::nullopt;
        if (count == 0)
            count = first->size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first->link;
    }
    if (namesIndex >= count)
        return std::nullopt;
    const auto names = sectionAt(namesIndex);
    if (!names || !liesInFile(file, *names))
        return std::nullopt;

    for (uint64_t i = 1; i < count; ++i) {
        const auto section = sectionAt(i);
        if (!section)
            return std::nullopt; // the table runs past the end of the file
        if (nameMatches(file, *names, section->name, name) && liesInFile(file, *section))
            return SectionRange{section->offset, section->size};
    }
    return std::nullopt;
}

} // namespace

std::optional<SectionRange> findElfSection(const ByteReader& file, std::string_view name)
{
    std::array<unsigned char, EI_NIDENT> ident{};
    if (!file.readAt(0, ident.data(), ident.size()))
        return std::nullopt;
    if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1 || ident[EI_MAG2] != ELFMAG2
        || ident[EI_MAG3] != ELFMAG3 || ident[EI_DATA] != kHostByteOrder)
        return std::nullopt;
    switch (ident[EI_CLASS]) {
    case ELFCLASS32: return findSection<Elf32_Ehdr, Elf32_Shdr>(file, name);
    case ELFCLASS64: return findSection<Elf64_Ehdr, Elf64_Shdr>(file, name);
    default: return std::nullopt;
    }
}

} // namespace versioninfo
