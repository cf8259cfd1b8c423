#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace versioninfo {

// Random access to the bytes of a file, or of a buffer standing in for one.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    virtual uint64_t size() const = 0;
    // Fills out with count bytes from offset; false when they are not all there.
    virtual bool readAt(uint64_t offset, void* out, std::size_t count) const = 0;
};

class MemoryReader final : public ByteReader {
public:
    MemoryReader(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, void* out, std::size_t count) const override
    {
        if (offset > size_ || count > size_ - offset)
            return false;
        if (count != 0)
            std::memcpy(out, data_ + offset, count);
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
};

} // namespace versioninfo
