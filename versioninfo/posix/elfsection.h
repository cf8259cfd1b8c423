#pragma once
#include "versioninfo/posix/bytereader.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace versioninfo {

struct SectionRange {
    uint64_t offset = 0; // in the file
    uint64_t size = 0;
};

// Finds the named section of an ELF file (32- or 64-bit, in this machine's byte order: a program
// built for it) through its section headers, read as the system's <elf.h> structures. Anything
// that is not such a file, or whose headers point outside it, gives nothing.
std::optional<SectionRange> findElfSection(const ByteReader& file, std::string_view name);

} // namespace versioninfo
