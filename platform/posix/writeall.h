#pragma once
#include "platform/files.h"

#include <cstddef>

namespace platform::posix {

// Writes all bytes to an open descriptor, going on after interrupted and partial writes; a write
// that achieves nothing is a failure too (it would loop for ever). The descriptor stays open.
WriteOutcome writeAll(int fd, const void* data, std::size_t size);

} // namespace platform::posix
