#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

// The operating-system error: a failed system call with its error code.
class EOSError : public std::runtime_error {
public:
    // The text is "System Error.  Code: <code>." and, on the next line, the system's message for
    // the code; for code 0 it is "A call to an OS function failed".
    explicit EOSError(uint32_t code);

    uint32_t ErrorCode;
};

// Throws the EOSError of the version API's last error code.
[[noreturn]] void RaiseLastOSError();
