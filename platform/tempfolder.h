#pragma once
#include <string>

namespace platform {

// The folder the program writes its media files into.
struct TempFolder {
    std::string path;    // ends with the path separator; empty when the system names no folder
    std::string problem; // non-empty when the folder is not safe to write into: the reason, for the error text
};

// Windows: the user's temporary folder (GetTempPathW, expanded to its long form).
// POSIX: a private per-user folder (mode 0700, owned by the user, not a link) under
// $XDG_RUNTIME_DIR, or else under the system temporary folder; created when missing.
TempFolder userTempFolder();

} // namespace platform
