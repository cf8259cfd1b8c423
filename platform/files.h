#pragma once
#include <cstddef>
#include <string>

namespace platform {

enum class WriteStatus { Ok, CannotCreate, WriteFailed };

struct WriteOutcome {
    WriteStatus status = WriteStatus::Ok;
    std::string message; // the system's message text when status is not Ok
};

// Creates or truncates the file and writes all bytes. On POSIX a link at the path is never
// followed (the open fails instead), so a planted link cannot redirect the write.
WriteOutcome writeWholeFile(const std::string& path, const void* data, std::size_t size);

// True when a file exists at path; a link counts as its target.
bool fileExists(const std::string& path);

// Reads the whole file at path into bytes when it is a regular file (a link counts as its
// target). Anything else (a FIFO, a device, a folder) is refused without waiting on it, as is a
// file that cannot be read; bytes is then left empty.
bool readRegularFile(const std::string& path, std::string& bytes);

} // namespace platform
