#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace versioninfo {

// Walks a binary version block (VS_VERSIONINFO) in memory. Each node is a header of three 16-bit
// words (wLength, wValueLength, wType), a NUL-terminated UTF-16LE key, padding to a 32-bit
// boundary, the value, padding, and the child nodes, each on a 32-bit boundary. Every read is
// checked against the node's length and the buffer's size, so any bytes at all can be walked.

enum class WalkStatus {
    Found,
    NotFound,  // the block is sound but holds no such value
    Malformed, // a node on the way is truncated or inconsistent
};

struct VersionValue {
    const unsigned char* data = nullptr; // the value's first byte, inside the block
    std::size_t byteSize = 0;            // its size in bytes
    uint16_t valueLength = 0;            // wValueLength as stored: characters for text, else bytes
    uint16_t type = 0;                   // 1 text, 0 binary
};

// The block's length (the root's wLength) when the bytes start with a sound root node named
// VS_VERSION_INFO that fits in size; 0 otherwise.
std::size_t versionBlockLength(const unsigned char* block, std::size_t size);

// Looks up a backslash-separated path ("\" is the root's own value) without regard to case.
WalkStatus findVersionValue(const unsigned char* block, std::size_t size, std::string_view path,
                            VersionValue& value);

} // namespace versioninfo
