#pragma once
#include "versioninfo/posix/bytereader.h"

#include <cstdint>
#include <vector>

namespace versioninfo {

// The ELF section that carries the program's version block on Linux.
inline constexpr const char* versionSectionName = ".tidyglow_version";

// Reads the version block out of a file's version section: the block's own bytes (its wLength
// of them), checked to start with a sound root node. Returns 0, or the error code for the
// version API: no such section, or no ELF file at all, is errorResourceTypeNotFound; a block that
// is truncated or malformed is errorInvalidData.
uint32_t loadVersionBlock(const ByteReader& file, std::vector<unsigned char>& block);

} // namespace versioninfo
