#pragma once
#include <cstdint>
#include <string>

// The three calls of the system's version API, with UTF-8 file names. On Windows they are the
// real GetFileVersionInfoSizeW, GetFileVersionInfoW and VerQueryValueW. On Linux the program
// carries the same binary version block in a section of its own file (see versionsection.h),
// and these calls read it from the named file.
//
// A failing call returns 0 or false and sets the last error code, which lastErrorCode() returns
// on the same thread. Codes are Windows error codes on both systems.
namespace versionapi {

// ERROR_FILE_NOT_FOUND and friends: the Linux side answers with these codes.
inline constexpr uint32_t errorFileNotFound = 2;
inline constexpr uint32_t errorPathNotFound = 3;
inline constexpr uint32_t errorAccessDenied = 5;
inline constexpr uint32_t errorInvalidData = 13;
inline constexpr uint32_t errorReadFault = 30;
inline constexpr uint32_t errorInsufficientBuffer = 122;
inline constexpr uint32_t errorResourceTypeNotFound = 1813;

// Size in bytes of the buffer getFileVersionInfo needs for the file's block; 0 on failure
// (no such file, no version block, a truncated or malformed block).
uint32_t getFileVersionInfoSize(const std::string& fileName);

// Copies the file's version block into data, which holds size bytes (the size query's answer).
bool getFileVersionInfo(const std::string& fileName, uint32_t size, void* data);

// Finds a value in a block read by getFileVersionInfo: "\" for the fixed part,
// "\VarFileInfo\Translation" for the translation pairs, "\StringFileInfo\<table>\<entry>" for a
// text. Names are compared without regard to case; empty path parts are skipped. On success,
// *value points into the block and *length is the value's length: in characters for a text, in
// bytes otherwise. blockSize bounds every read on Linux.
bool verQueryValue(const void* block, uint32_t blockSize, const std::string& subBlock,
                   const void** value, uint32_t* length);

// The error code of the last failing call above, on this thread.
uint32_t lastErrorCode();

// The system's message text for an error code, without a trailing line break.
std::string systemErrorMessage(uint32_t code);

} // namespace versionapi
