#pragma once
// Named RT_RCDATA resources of the running program (assets/win32/media.rc). No Qt here, so the
// look-up is also tested in the Qt-free Windows build.
#include <cstddef>
#include <optional>
#include <string_view>

namespace assets::win32 {

// Where a resource's bytes lie in the loaded program image; they stay there for the life of the
// process, so nothing needs copying or releasing.
struct ResourceBytes {
    const char* data = nullptr;
    std::size_t size = 0;
};

// The bytes of the RT_RCDATA resource `name` of the program's own module (names ignore case, as
// Windows looks them up), or nothing when the program carries no such resource.
std::optional<ResourceBytes> programResource(std::string_view name);

} // namespace assets::win32
