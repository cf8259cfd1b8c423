#pragma once
#include <string>

namespace platform {

// Full path of the running program's own file (GetModuleFileNameW, /proc/self/exe).
std::string ownExecutablePath();

} // namespace platform
