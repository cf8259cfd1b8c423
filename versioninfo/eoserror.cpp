#include "versioninfo/eoserror.h"

#include "versioninfo/versionapi.h"

#include <cstdio>

namespace {

#ifdef _WIN32
constexpr const char* lineBreak = "\r\n";
#else
constexpr const char* lineBreak = "\n";
#endif

std::string errorText(uint32_t code)
{
    if (code == 0)
        return "A call to an OS function failed";
    char head[64];
    // "%d" as the system reports it: the code as a signed 32-bit number.
    std::snprintf(head, sizeof head, "System Error.  Code: %d.", static_cast<int>(static_cast<int32_t>(code)));
    return head + std::string(lineBreak) + versionapi::systemErrorMessage(code);
}

} // namespace

EOSError::EOSError(uint32_t code) : std::runtime_error(errorText(code)), ErrorCode(code) {}

void RaiseLastOSError()
{
    throw EOSError(versionapi::lastErrorCode());
}
