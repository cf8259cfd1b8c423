#include "assets/win32/rcdata.h"

#include <windows.h>

#include <string>

namespace assets::win32 {

std::optional<ResourceBytes> programResource(std::string_view name)
{
    // Resource names are plain ASCII; anything else names no resource of ours.
    std::wstring wide;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) > 0x7F || c == '\0')
            return std::nullopt;
        wide.push_back(static_cast<wchar_t>(c));
    }
    // A name that is empty or starts with '#' would be read as a numeric id.
    if (wide.empty() || wide.front() == L'#')
        return std::nullopt;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!info)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return std::nullopt;
    return ResourceBytes{static_cast<const char*>(data), SizeofResource(module, info)};
}

} // namespace assets::win32
