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

} // namespace platform
