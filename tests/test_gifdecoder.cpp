// The GIF decoder: the program's animations and frames of every other kind come out as Qt's own
// reader composes them, and damaged data ends the frames without harm.
#include "support/testpaths.h"
#include "toolkit/gifdecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using toolkit::TGifDecoder;

namespace {

struct Decoded {
    std::vector<QImage> pictures; // premultiplied
    std::vector<int> delays;
};

// Reads until Qt hands back a null image, at the end or on an error. The pictures are converted
// because QImage holds images of different formats to be unequal, even if they look the same.
Decoded byQt(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    Decoded d;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        d.pictures.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        d.delays.push_back(reader.nextImageDelay());
    }
    return d;
}

Decoded byOurs(const QByteArray& data)
{
    TGifDecoder decoder(data);
    Decoded d;
    while (decoder.next()) {
        // copy() gives the list its own pixels, so composing the next frame can't change a picture
        // that is already stored. It isn't converted: the decoder must itself give premultiplied
        // pictures for the comparison with Qt to hold.
        d.pictures.push_back(decoder.picture().copy());
        d.delays.push_back(decoder.delay());
    }
    EXPECT_FALSE(decoder.next()); // the end stays the end
    return d;
}

void expectSameAsQt(const QByteArray& data, const std::string& what)
{
    const Decoded qt = byQt(data), ours = byOurs(data);
    // An ASSERT leaves this function alone, so the caller goes on to its next file or case. The
    // counts are checked first because the loop uses one index for both results, and two empty
    // results would otherwise pass as equal.
    ASSERT_EQ(ours.pictures.size(), qt.pictures.size()) << what;
    ASSERT_FALSE(qt.pictures.empty()) << what;
    for (std::size_t i = 0; i < qt.pictures.size(); ++i) {
        ASSERT_EQ(ours.pictures[i].size(), qt.pictures[i].size()) << what << " frame " << i;
        EXPECT_TRUE(ours.pictures[i] == qt.pictures[i]) << what << " frame " << i;
        EXPECT_EQ(ours.delays[i], qt.delays[i]) << what << " frame " << i;
    }
}

// A GIF written by hand. The image data holds literal codes only, with the code table growing
// as a decoder grows it (up to 12-bit codes and a full table), which any decoder reads.
struct Frame {
    // The constructor isn't explicit, so the tests can write a frame as a braced list: left, top,
    // width, height, pixels, disposal, transparent index, then the values that have defaults. The
    // pixels must number width * height.
    Frame(int x, int y, int w, int h, std::vector<std::uint8_t> pixels, int dispose, int transparentIndex,
          int delay = 4, bool interlace = false, std::vector<QRgb> local = {}, bool clearFull = true)
        : left(x), top(y), width(w), height(h), indices(std::move(pixels)), disposal(dispose),
          transparent(transparentIndex), delayHundredths(delay), interlaced(interlace), localColours(std::move(local)),
          clearWhenFull(clearFull)
    {
    }
    int left, top, width, height;
    std::vector<std::uint8_t> indices; // row after row, top to bottom
    int disposal;
    int transparent; // -1: none
    int delayHundredths;
    bool interlaced;
    std::vector<QRgb> localColours; // none: the global table
    bool clearWhenFull;
};

// Builds the file in order in one byte array: the constructor writes the header and the global
// colours, each frame() adds a control block, a descriptor and the packed pixels, and end() closes
// the file. Call end() once and last, since it adds the trailer to the same array it returns.
class GifWriter {
public:
    GifWriter(int width, int height, const std::vector<QRgb>& colours, int background = 0)
    {
        m_out.append("GIF89a");
        u16(width);
        u16(height);
        m_out.append(char(0x80 | tableBits(colours)));
        m_out.append(char(background));
        m_out.append(char(0));
        table(colours);
    }

    GifWriter& frame(const Frame& f)
    {
        m_out.append("\x21\xF9\x04", 3);
        // The disposal sits above two flag bits, and the lowest bit says that the transparent
        // index counts: disposal 1 with an index gives 5, disposal 3 without one gives 12.
        m_out.append(char((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
        u16(f.delayHundredths);
        m_out.append(char(f.transparent >= 0 ? f.transparent : 0));
        m_out.append(char(0));
        m_out.append(char(0x2C));
        u16(f.left);
        u16(f.top);
        u16(f.width);
        u16(f.height);
        m_out.append(char((f.localColours.empty() ? 0 : 0x80 | tableBits(f.localColours)) | (f.interlaced ? 0x40 : 0)));
        table(f.localColours);
        std::vector<std::uint8_t> order = f.indices;
        if (f.interlaced) { // rows in the four passes' order
            // Thirteen rows go out as 0, 8, then 4, 12, then 2, 6, 10, then 1, 3, 5, 7, 9, 11.
            order.clear();
            for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < f.height; y += step)
                    order.insert(order.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
        }
        // A code size of 8 is used whatever the table's length, so an index can lie past the
        // colours in use.
        literals(order, 8, f.clearWhenFull);
        return *this;
    }

    QByteArray end()
    {
        m_out.append(char(0x3B));
        return m_out;
    }

private:
    void u16(int v)
    {
        m_out.append(char(v & 0xFF));
        m_out.append(char((v >> 8) & 0xFF));
    }
    static int tableBits(const std::vector<QRgb>& colours)
    {
        // Finds the smallest field for which 2 << bits holds the colours: 3 colours give 1, so 4
        // entries, and 256 give 7, the most that the format's three bits hold. More than 256
        // colours don't fit.
        int bits = 0;
        while ((2 << bits) < static_cast<int>(colours.size()))
            ++bits;
        return bits;
    }
    void table(const std::vector<QRgb>& colours)
    {
        if (colours.empty())
            return;
        const int entries = 2 << tableBits(colours);
        for (int i = 0; i < entries; ++i) {
            const QRgb c = i < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(i)] : 0;
            m_out.append(char(qRed(c)));
            m_out.append(char(qGreen(c)));
            m_out.append(char(qBlue(c)));
        }
    }
    void literals(const std::vector<std::uint8_t>& indices, int minimumCodeSize, bool clearWhenFull)
    {
        QByteArray packed;
        std::uint32_t bits = 0;
        int bitCount = 0;
        const auto put = [&](int code, int size) {
            // Codes are packed from the low bit up. The first clear code, 256 in nine bits, gives
            // a byte of 0 and leaves a single 1 bit, which becomes the lowest bit of the next
            // byte.
            bits |= static_cast<std::uint32_t>(code) << bitCount;
            bitCount += size;
            while (bitCount >= 8) {
                packed.append(char(bits & 0xFF));
                bits >>= 8;
                bitCount -= 8;
            }
        };
        const int clear = 1 << minimumCodeSize;
        // With a minimum size of 8, code 256 clears and 257 ends, so the first free entry is 258
        // and nine bits are enough to begin.
        int codeSize = minimumCodeSize + 1, next = clear + 2;
        bool first = true;
        put(clear, codeSize);
        for (std::uint8_t index : indices) {
            if (clearWhenFull && next == 4096) {
                // The clear must go out before codeSize is reset, since a reader still expects 12
                // bits when it meets it.
                put(clear, codeSize);
                codeSize = minimumCodeSize + 1;
                next = clear + 2;
                first = true;
            }
            put(index, codeSize);
            // A decoder adds one entry for each code but the first after a clear. So next goes
            // from 258 to 512 with the 255th index, and the 256th is written in ten bits. At 4096
            // the table is full and the width stays 12.
            if (!first && next < 4096 && ++next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
            first = false;
        }
        put(clear + 1, codeSize);
        if (bitCount > 0)
            packed.append(char(bits & 0xFF));
        m_out.append(char(minimumCodeSize));
        for (qsizetype at = 0; at < packed.size(); at += 255) {
            const qsizetype n = std::min<qsizetype>(255, packed.size() - at);
            m_out.append(char(n));
            m_out.append(packed.mid(at, n));
        }
        m_out.append(char(0));
    }

    QByteArray m_out;
};

std::vector<std::uint8_t> pattern(int width, int height, int colours, int seed)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(width * height));
    // The remainder keeps each index below colours. With 8 colours, seeds 1 and 2 give different
    // indices at every pixel, so a test can tell which frame a pixel came from.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint8_t>((i * 7 + i / static_cast<std::size_t>(width) * 3 + static_cast<std::size_t>(seed)) %
                                         static_cast<std::size_t>(colours));
    return v;
}

const std::vector<QRgb> kColours{0xFF102030, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF};

TEST(GifDecoder, DecodesEveryAnimationOfTheProgramAsQtDoes)
{
    for (const char* name : {"DISK.gif", "DOUBLE.gif", "GAMING.gif", "GEAR.gif", "PIE.gif", "STATUS.gif"}) {
        QFile file(QString::fromUtf8(testpaths::assets) + QStringLiteral("/media/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        expectSameAsQt(file.readAll(), name);
    }
}

TEST(GifDecoder, ComposesFramesOfEveryOtherKindAsQtDoes)
{
    struct Case {
        const char* what;
        QByteArray gif;
    };
    std::vector<QRgb> big(256);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = qRgb(static_cast<int>(i), static_cast<int>(255 - i), static_cast<int>(i * 7 % 256));
    // Disposal 1 keeps the frame, 2 clears its area, 3 brings back what was there before, and 0
    // asks for nothing. In the case of the filled tables, 3839 indices fill the table once, so the
    // 9000 pixels of the first frame fill and clear it twice.
    const Case cases[] = {
        {"smaller frames at offsets, kept, cleared to transparent and kept again",
         GifWriter(40, 30, kColours)
             .frame({5, 4, 20, 10, pattern(20, 10, 8, 1), 1, 3})
             .frame({12, 10, 25, 15, pattern(25, 15, 8, 2), 2, 5})
             .frame({0, 0, 40, 30, pattern(40, 30, 8, 3), 1, 1})
             .frame({30, 20, 10, 10, pattern(10, 10, 8, 4), 0, 2})
             .frame({0, 0, 40, 30, pattern(40, 30, 8, 5), 2, 3})
             .frame({0, 0, 20, 15, pattern(20, 15, 8, 6), 1, 3})
             .end()},
        {"an interlaced frame of an odd height over one that is not",
         GifWriter(17, 13, kColours)
             .frame({0, 0, 17, 13, pattern(17, 13, 8, 5), 1, 0})
             .frame({0, 0, 17, 13, pattern(17, 13, 8, 6), 1, 2, 4, true})
             .frame({2, 3, 9, 7, pattern(9, 7, 8, 7), 1, 2, 4, true})
             .end()},
        {"a frame restored to what was under it",
         GifWriter(20, 20, kColours)
             .frame({0, 0, 20, 20, pattern(20, 20, 8, 8), 1, 7})
             .frame({4, 4, 10, 10, pattern(10, 10, 8, 9), 3, 7})
             .frame({8, 8, 10, 10, pattern(10, 10, 8, 10), 3, 7})
             .frame({0, 0, 1, 1, {1}, 1, 7})
             .end()},
        {"frames reaching past the picture's edges",
         GifWriter(16, 12, kColours)
             .frame({0, 0, 16, 12, pattern(16, 12, 8, 11), 2, 6})
             .frame({10, 8, 12, 9, pattern(12, 9, 8, 12), 2, 6})
             .frame({20, 20, 4, 4, pattern(4, 4, 8, 13), 1, 6})
             .end()},
        {"frames wholly outside the picture, restored and cleared after them",
         GifWriter(16, 12, kColours)
             .frame({0, 0, 16, 12, pattern(16, 12, 8, 14), 1, 6})
             .frame({20, 2, 4, 4, pattern(4, 4, 8, 15), 3, 6})
             .frame({2, 15, 4, 4, pattern(4, 4, 8, 16), 3, 6})
             .frame({16, 12, 3, 3, pattern(3, 3, 8, 17), 2, -1})
             .frame({4, 4, 4, 4, pattern(4, 4, 8, 18), 1, 6})
             .end()},
        {"a local table, and indices past the table in use",
         GifWriter(12, 10, kColours)
             .frame({0, 0, 12, 10, pattern(12, 10, 8, 14), 1, 2})
             .frame(Frame{0, 0, 12, 10, pattern(12, 10, 8, 15), 1, 2, 4, false, {0xFF445566, 0xFF778899, 0xFFAABBCC}})
             .end()},
        {"tables filled to 4096 codes, cleared and not",
         GifWriter(100, 90, big)
             .frame({0, 0, 100, 90, pattern(100, 90, 256, 16), 1, 9})
             .frame(Frame{0, 0, 100, 90, pattern(100, 90, 256, 17), 1, 9, 4, false, {}, false})
             .end()},
        {"delays of 0 and 1 play at 1/10 s, 2 at 1/50 s",
         GifWriter(2, 2, kColours)
             .frame({0, 0, 2, 2, {1, 2, 3, 4}, 1, -1, 0})
             .frame({0, 0, 2, 2, {4, 3, 2, 1}, 1, -1, 1})
             .frame({0, 0, 2, 2, {0, 1, 0, 1}, 1, -1, 2})
             .end()},
    };
    for (const Case& c : cases)
        expectSameAsQt(c.gif, c.what);
}

TEST(GifDecoder, DamagedDataEndsTheFramesAndKeepsWhatWasDecoded)
{
    const QByteArray whole = GifWriter(20, 10, kColours)
                                 .frame({0, 0, 20, 10, pattern(20, 10, 8, 1), 1, -1})
                                 .frame({0, 0, 20, 10, pattern(20, 10, 8, 2), 1, -1})
                                 .end();
    const Decoded full = byOurs(whole);
    ASSERT_EQ(full.pictures.size(), 2u);

    // Cut short in the second frame's data: its first rows are there, the rest is the first
    // frame's, and no frame follows.
    const Decoded cut = byOurs(whole.left(whole.size() - 60));
    ASSERT_EQ(cut.pictures.size(), 2u);
    EXPECT_TRUE(cut.pictures[0] == full.pictures[0]);
    EXPECT_EQ(cut.pictures[1].pixel(0, 0), full.pictures[1].pixel(0, 0));
    EXPECT_EQ(cut.pictures[1].pixel(19, 9), full.pictures[0].pixel(19, 9));

    // A code that is not defined yet ends the frame's data where it stands.
    QByteArray undefined = GifWriter(4, 1, kColours).frame({0, 0, 4, 1, {1, 2, 3, 4}, 1, -1}).end();
    // The descriptor takes ten bytes, then come the code size and the block's length, so the codes
    // begin 12 bytes on. No byte before the descriptor is 0x2C, so the search stops at the right
    // place.
    const qsizetype data = undefined.indexOf(char(0x2C)) + 12; // the first byte of the codes
    undefined[data] = undefined[data + 1] = char(0xFF);        // the first code is past the table
    const Decoded broken = byOurs(undefined);
    ASSERT_EQ(broken.pictures.size(), 1u);
    EXPECT_EQ(broken.pictures[0].size(), QSize(4, 1));
    EXPECT_EQ(broken.pictures[0].pixel(0, 0), 0u);

    // Not a GIF, a header alone, or a picture too large to be believed: no frame, no harm.
    QByteArray huge = GifWriter(1, 1, kColours).frame({0, 0, 1, 1, {1}, 1, -1}).end();
    huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF); // 65535 x 65535 pixels
    QByteArray hugeFrame = GifWriter(2, 2, kColours).frame({0, 0, 1, 1, {1}, 1, -1}).end();
    const qsizetype descriptor = hugeFrame.indexOf(char(0x2C));
    for (qsizetype i = descriptor + 5; i < descriptor + 9; ++i)
        hugeFrame[i] = char(0xFF); // a frame of 65535 x 65535 pixels on a picture of 2 x 2
    // The first 13 bytes of whole are the signature and the screen's size and flags, with the
    // colour table cut off.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("GIF89a\x01\x00garbage"), whole.left(13),
                                    QByteArray("PNG\x89 not a gif at all"), huge, hugeFrame}) {
        TGifDecoder decoder(bytes);
        EXPECT_FALSE(decoder.next());
        EXPECT_FALSE(decoder.mayHaveMore());
        EXPECT_TRUE(decoder.picture().isNull());
    }
}

TEST(GifDecoder, AScreenOfNoSizeTakesItsSizeFromTheFirstFrame)
{
    QByteArray gif = GifWriter(1, 1, kColours).frame({2, 1, 6, 4, pattern(6, 4, 8, 3), 1, -1}).end();
    gif[6] = gif[7] = gif[8] = gif[9] = char(0);
    TGifDecoder decoder(gif);
    ASSERT_TRUE(decoder.next());
    // The size reaches from the origin to the frame's far corner, offset included: 2 + 6 = 8 wide,
    // 1 + 4 = 5 high.
    EXPECT_EQ(decoder.picture().size(), QSize(8, 5));
    expectSameAsQt(gif, "a screen of no size");
}

} // namespace
