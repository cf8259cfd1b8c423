/*
 * Packs pictures into one icon file: a directory first, then the image data in the same order.
 * encode prepares all the images before it writes the directory, because each directory entry
 * needs its image's length and offset. Pictures 256 or more pixels wide are stored as PNG; the
 * others go through bitmap, which builds a palette for 4 and 8 bits and adds the transparency
 * mask. All multi-byte numbers are little-endian.
 */
#include "icofile.h"

#include "png.h"

#include <QtEndian>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace icofile {

namespace {

void put16(QByteArray& out, int v)
{
    char b[2];
    qToLittleEndian(static_cast<uint16_t>(v), b);
    out.append(b, 2);
}

void put32(QByteArray& out, int v)
{
    char b[4];
    qToLittleEndian(static_cast<uint32_t>(v), b);
    out.append(b, 4);
}

// The palette depths have no partial transparency, so a pixel is either shown or masked out; 128
// is the dividing line for both the palette and the mask.
bool opaqueEnough(QRgb c)
{
    return qAlpha(c) >= 128;
}

int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// Entry 0 is black, the colour under the mask's transparent pixels; the rest are the picture's
// most used colours (near shades merged).
std::vector<QRgb> paletteFor(const QImage& image, int colours)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Dropping the low three bits puts 8 neighbouring values of a channel in one bucket,
            // so soft shades don't use up a small palette.
            if (opaqueEnough(c))
                ++counts[qRgb(qRed(c) & 0xF8, qGreen(c) & 0xF8, qBlue(c) & 0xF8)];
        }
    std::vector<std::pair<QRgb, int>> ranked(counts.begin(), counts.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (const auto& [colour, count] : ranked) {
        if (static_cast<int>(palette.size()) == colours)
            break;
        // Adding 4 moves the colour from the bottom of its bucket to the middle: 0x1D was counted
        // as 0x18 and is stored as 0x1C.
        palette.push_back(qRgb(qRed(colour) | 4, qGreen(colour) | 4, qBlue(colour) | 4));
    }
    // A picture with few colours is padded with black, as the table must have its full 16 or 256
    // entries.
    palette.resize(static_cast<std::size_t>(colours), qRgb(0, 0, 0));
    return palette;
}

// Starts at 1, so a visible pixel never takes entry 0, which is kept for masked pixels.
int nearest(const std::vector<QRgb>& palette, QRgb c)
{
    int best = 1;
    for (int i = 1; i < static_cast<int>(palette.size()); ++i)
        if (distance(c, palette[static_cast<std::size_t>(i)]) < distance(c, palette[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

int rowBytes(int width, int bits)
{
    // Rows are padded to whole 32-bit words: 48 pixels at 1 bit need 6 bytes and take (48 + 31) /
    // 32 * 4 = 8.
    return (width * bits + 31) / 32 * 4;
}

// A DIB: header, palette, colour rows and the 1-bit transparency mask, both bottom-up.
QByteArray bitmap(const QImage& image, int bits)
{
    const int w = image.width(), h = image.height();
    std::vector<QRgb> palette;
    if (bits <= 8)
        palette = paletteFor(image, 1 << bits);
    const int colourRow = rowBytes(w, bits), maskRow = rowBytes(w, 1);
    QByteArray out;
    put32(out, 40);
    put32(out, w);
    // The height covers both bitmaps, so a 32-pixel icon states 64.
    put32(out, h * 2); // colour and mask
    put16(out, 1);
    put16(out, bits);
    put32(out, 0);
    put32(out, (colourRow + maskRow) * h);
    put32(out, 0);
    put32(out, 0);
    put32(out, static_cast<int>(palette.size()));
    put32(out, 0);
    for (QRgb c : palette) {
        out.append(static_cast<char>(qBlue(c))).append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c))).append('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            if (bits == 32) {
                // Colour left under fully transparent pixels is dropped, so that they are all zero
                // bytes.
                const bool clear = qAlpha(c) == 0;
                row[4 * x] = static_cast<char>(clear ? 0 : qBlue(c));
                row[4 * x + 1] = static_cast<char>(clear ? 0 : qGreen(c));
                row[4 * x + 2] = static_cast<char>(clear ? 0 : qRed(c));
                row[4 * x + 3] = static_cast<char>(qAlpha(c));
                continue;
            }
            const int index = opaqueEnough(c) ? nearest(palette, c) : 0;
            if (bits == 8)
                row[x] = static_cast<char>(index);
            else
                row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            const bool clear = bits == 32 ? qAlpha(c) == 0 : !opaqueEnough(c);
            // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets
            // 0x20 in byte 1.
            if (clear)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray encode(const std::vector<Entry>& entries)
{
    std::vector<QByteArray> images;
    for (const Entry& e : entries)
        images.push_back(e.image.width() >= 256 ? pngBytes(e.image) : bitmap(e.image, e.bits));
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<int>(entries.size()));
    // The data starts after the 6-byte header and 16 bytes per entry; with three entries the first
    // image is at 54.
    int offset = 6 + 16 * static_cast<int>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const int size = e.image.width();
        // One byte can't hold 256, so the format writes it as 0. The width serves for the height
        // as well, so pictures must be square.
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        // The colour count follows the same rule: 16 for 4 bits, and 0 for 8 bits or more.
        out.append(static_cast<char>(e.bits < 8 ? 1 << e.bits : 0));
        out.append('\0');
        put16(out, 1);
        put16(out, e.bits);
        put32(out, static_cast<int>(images[i].size()));
        put32(out, offset);
        offset += static_cast<int>(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

} // namespace icofile
