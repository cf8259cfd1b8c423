// The version API on Linux: the block sits in a section of the named ELF file.
#include "versioninfo/versionapi.h"

#include "versioninfo/posix/elfsection.h"
#include "versioninfo/posix/versionsection.h"
#include "versioninfo/versionwalker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace versioninfo {

// Returns 0 or an error code, and assigns block only on success, so a caller's vector is unchanged
// after a failure.
uint32_t loadVersionBlock(const ByteReader& file, std::vector<unsigned char>& block)
{
    const auto section = findElfSection(file, versionSectionName);
    if (!section)
        return versionapi::errorResourceTypeNotFound;
    // wLength is 16 bits, so no block is longer than this.
    const std::size_t available = static_cast<std::size_t>(std::min<uint64_t>(section->size, 0xFFFF));
    std::vector<unsigned char> bytes(available);
    if (!file.readAt(section->offset, bytes.data(), bytes.size()))
        return versionapi::errorReadFault;
    // The block's own length decides how much is kept, so bytes that follow it in the section are
    // cut off. A length of 0 marks a block that can't be used.
    const std::size_t length = versionBlockLength(bytes.data(), bytes.size());
    if (length == 0)
        return versionapi::errorInvalidData;
    bytes.resize(length);
    block = std::move(bytes);
    return 0;
}

} // namespace versioninfo

namespace versionapi {

namespace {

// Each thread has its own value. The query functions below set it on success as well as on
// failure, so it must be read before the next such call on the same thread.
thread_local uint32_t lastError = 0;

// Always returns false, so that a function can record the code and report failure in one
// statement.
bool fail(uint32_t code)
{
    lastError = code;
    return false;
}

// Errors not listed here count as read faults.
uint32_t errorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return errorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return errorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return errorAccessDenied;
    default: return errorReadFault;
    }
}

// An open file, read with pread; closed on every way out.
class FileReader final : public versioninfo::ByteReader {
public:
    // Failure doesn't throw: it is kept in error_ and the size stays 0, so error() has to be
    // checked before the reader is used.
    explicit FileReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0) {
            error_ = errorFromErrno(errno);
            return;
        }
        struct stat info {};
        // Opening a directory for reading succeeds on Linux, so the kind of file is checked here,
        // and anything but a regular file is answered as access denied.
        if (::fstat(fd_, &info) != 0)
            error_ = errorFromErrno(errno);
        else if (!S_ISREG(info.st_mode))
            error_ = errorAccessDenied;
        else
            size_ = static_cast<uint64_t>(info.st_size);
    }
    // The descriptor can be open even when error_ is set, after a failed fstat or for a directory,
    // so the test is on fd_ alone.
    ~FileReader() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    uint32_t error() const { return error_; }
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, void* out, std::size_t count) const override
    {
        // Subtracting avoids the overflow that offset + count could have. With a size of 100,
        // offset 90 and count 20, 20 exceeds the 10 bytes left and the read is refused.
        if (offset > size_ || count > size_ - offset)
            return false;
        auto* cursor = static_cast<char*>(out);
        while (count > 0) {
            // pread may deliver fewer bytes than asked for, hence the loop, and a call interrupted
            // by a signal is repeated. It takes the offset as an argument and leaves the file
            // position alone.
            const ssize_t n = ::pread(fd_, cursor, count, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file ended early, for instance because it was shortened after its
            // size was taken.
            if (n <= 0)
                return false;
            cursor += n;
            offset += static_cast<uint64_t>(n);
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    uint32_t error_ = 0;
    uint64_t size_ = 0;
};

uint32_t loadFromFile(const std::string& fileName, std::vector<unsigned char>& block)
{
    const FileReader file(fileName);
    if (file.error() != 0)
        return file.error();
    return versioninfo::loadVersionBlock(file, block);
}

} // namespace

// Loads the whole block just to measure it. 0 stands for failure, with the reason in lastError.
uint32_t getFileVersionInfoSize(const std::string& fileName)
{
    std::vector<unsigned char> block;
    if (const uint32_t error = loadFromFile(fileName, block); error != 0) {
        fail(error);
        return 0;
    }
    lastError = 0;
    return static_cast<uint32_t>(block.size());
}

// Reads the file afresh instead of relying on an earlier size query, so the size is checked
// against the block as it is now. A null buffer is answered like one that is too small.
bool getFileVersionInfo(const std::string& fileName, uint32_t size, void* data)
{
    std::vector<unsigned char> block;
    if (const uint32_t error = loadFromFile(fileName, block); error != 0)
        return fail(error);
    if (data == nullptr || size < block.size())
        return fail(errorInsufficientBuffer);
    std::memcpy(data, block.data(), block.size());
    // Clears what the block doesn't fill: with a block of 600 bytes and a size of 1000, the last
    // 400 become zero.
    std::memset(static_cast<char*>(data) + block.size(), 0, size - block.size());
    lastError = 0;
    return true;
}

// Either output pointer may be null when the caller doesn't want that result. On failure neither
// is written, and the error code tells a malformed block from a missing entry.
bool verQueryValue(const void* block, uint32_t blockSize, const std::string& subBlock,
                   const void** value, uint32_t* length)
{
    versioninfo::VersionValue found;
    const auto status = versioninfo::findVersionValue(static_cast<const unsigned char*>(block),
                                                      blockSize, subBlock, found);
    if (status == versioninfo::WalkStatus::Malformed)
        return fail(errorInvalidData);
    if (status == versioninfo::WalkStatus::NotFound)
        return fail(errorResourceTypeNotFound);
    if (value != nullptr)
        *value = found.data;
    if (length != nullptr)
        *length = found.valueLength;
    lastError = 0;
    return true;
}

uint32_t lastErrorCode() { return lastError; }

// The texts are fixed here and don't depend on the system's language. A code outside the list
// still appears by number in the text.
std::string systemErrorMessage(uint32_t code)
{
    // The texts Windows gives for the codes this implementation answers with.
    switch (code) {
    case 0: return "The operation completed successfully.";
    case errorFileNotFound: return "The system cannot find the file specified.";
    case errorPathNotFound: return "The system cannot find the path specified.";
    case errorAccessDenied: return "Access is denied.";
    case errorInvalidData: return "The data is invalid.";
    case errorReadFault: return "The system cannot read from the specified device.";
    case errorInsufficientBuffer: return "The data area passed to a system call is too small.";
    case errorResourceTypeNotFound: return "The specified resource type cannot be found in the image file.";
    default: return "Unknown error " + std::to_string(code) + ".";
    }
}

} // namespace versionapi
