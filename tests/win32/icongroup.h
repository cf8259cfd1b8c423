#pragma once
// An icon group resource (RT_GROUP_ICON) as Windows stores it: a header, then one entry per
// image, packed to two bytes.
#include <windows.h>

#pragma pack(push, 2)
struct GroupIconHeader {
    WORD reserved;
    WORD type; // 1 for icons
    WORD count;
};
struct GroupIconEntry {
    BYTE width; // 0 means 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
#pragma pack(pop)
