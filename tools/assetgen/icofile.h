#pragma once
// Writes a Windows icon file (an icon group) from pictures of several sizes and colour depths.
#include <QByteArray>
#include <QImage>

#include <vector>

namespace icofile {

struct Entry {
    QImage image; // ARGB32, straight alpha
    int bits;     // 32, 8 or 4; a 256-pixel image at 32 bits is stored PNG-compressed
};

QByteArray encode(const std::vector<Entry>& entries);

} // namespace icofile
