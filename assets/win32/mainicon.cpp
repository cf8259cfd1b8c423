#include "assets/win32/mainicon.h"

#include <QImage>
#include <QPixmap>

#include <windows.h>

#include <cstring>
#include <set>

namespace assets::win32 {

namespace {

// The sizes an icon group holds: a header of three 16-bit words (reserved, type, count), then
// one 14-byte entry per image whose first byte is its width (0 for 256).
std::set<int> groupSizes(HMODULE module, const wchar_t* name)
{
    std::set<int> sizes;
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    if (!found)
        return sizes;
    const auto* group = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    if (!group || size < 6)
        return sizes;
    WORD count = 0;
    std::memcpy(&count, group + 4, sizeof count);
    constexpr DWORD kEntry = 14;
    for (DWORD i = 0; i < count && 6 + (i + 1) * kEntry <= size; ++i)
        sizes.insert(group[6 + i * kEntry] == 0 ? 256 : group[6 + i * kEntry]);
    return sizes;
}

} // namespace

QIcon mainIcon()
{
    HMODULE self = GetModuleHandleW(nullptr);
    QIcon icon;
    for (int size : groupSizes(self, L"MAINICON")) {
        auto* handle = static_cast<HICON>(LoadImageW(self, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        if (!handle)
            continue;
        const QImage image = QImage::fromHICON(handle);
        DestroyIcon(handle);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace assets::win32
