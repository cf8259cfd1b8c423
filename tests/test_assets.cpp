// The media files' properties, read back with small parsers of this test's own (not the
// generator's code): GIF block structure, WAV chunks and samples, Lottie headers, PNG and ICO
// headers.
#include "assets/assets.h"
#include "support/testpaths.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// --- Reading bytes ----------------------------------------------------------------------------

class Bytes {
public:
    // The reader keeps its own copy of the bytes, a cursor and one failure flag. Parsers may read
    // straight on without testing each value, then ask failed() once at the end.
    explicit Bytes(QByteArray data) : data_(std::move(data)) {}
    // Asks without side effects whether n more bytes exist; parseWav ends its chunk loop with it,
    // so running out there does not count as a failure.
    bool has(qsizetype n) const { return pos_ + n <= data_.size(); }
    // Past the end this yields 0, leaves the cursor where it is and sets the failure flag. The
    // cast to unsigned char matters: a byte such as 0xF9 would otherwise come out negative where
    // char is signed and match none of the block markers.
    int u8() { return has(1) ? static_cast<unsigned char>(data_[pos_++]) : (fail_ = true, 0); }
    // The low byte is read in a statement of its own because the operands of | have no fixed order
    // of evaluation. Bytes C8 00 give 200.
    int u16le() { const int lo = u8(); return lo | u8() << 8; }
    uint32_t u32le() { const uint32_t lo = static_cast<uint32_t>(u16le()); return lo | static_cast<uint32_t>(u16le()) << 16; }
    // PNG stores its numbers with the high byte first: 00 00 00 0D gives 13.
    uint32_t u32be() { uint32_t v = 0; for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint32_t>(u8()); return v; }
    // A request that does not fit returns nothing at all, not the part that is there, and moves
    // the cursor to the end so that the reads after it fail too.
    QByteArray take(qsizetype n) { if (!has(n)) { fail_ = true; pos_ = data_.size(); return {}; } const QByteArray b = data_.mid(pos_, n); pos_ += n; return b; }
    void skip(qsizetype n) { take(n); }
    qsizetype pos() const { return pos_; }
    // No range check and no failure flag here: a position past the end is accepted, has() then
    // says no, and the caller has to compare pos() with size().
    void seek(qsizetype p) { pos_ = p; }
    qsizetype size() const { return data_.size(); }
    bool failed() const { return fail_; }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
    // Once set it stays set; neither seek() nor a later good read clears it.
    bool fail_ = false;
};

// --- GIF ----------------------------------------------------------------------------------------

struct GifFrame {
    // Filled from the graphic control block before the image. The -1 defaults below mean "never
    // read", which keeps an absent field apart from a stored 0.
    bool hasControl = false;
    int delay = -1, disposal = -1;
    bool transparent = false, userInput = false;
    // Stored even when the transparent flag is clear, so the flag has to be checked by itself.
    int transparentIndex = -1;
    int x = -1, y = -1, w = -1, h = -1;
    bool interlaced = false, localTable = false;
    int localSize = 0;
    // The colour behind transparentIndex, looked up in the table this frame uses. It stays 0,
    // which is no opaque colour, when the index lies outside that table.
    QRgb transparentColour = 0;
};

struct GifFile {
    QByteArray signature;
    int width = 0, height = 0;
    bool globalTable = false;
    int globalSize = 0, colourResolution = 0, background = -1, aspect = -1;
    QRgb backgroundColour = 0;
    // True when the loop block is the very first block after the global colour table, with nothing
    // in between.
    bool loopRightAfterGlobalTable = false;
    // The stored count, where 0 stands for endless looping; -1 means that no loop block was found.
    int loopCount = -1;
    std::vector<GifFrame> frames;
    bool trailer = false;
    // Number of bytes that follow the trailer byte, which a GIF decoder has no need to read.
    qsizetype tail = 0;
    bool tailAllZero = false;
    bool failed = false;
};

// GIF data comes as runs of up to 255 bytes, each led by its length, and a length of 0 closes the
// chain. Truncated data ends the loop as well, since u8() then returns 0. The closing 0 is
// consumed, so the cursor stands on the next block.
void skipSubBlocks(Bytes& b)
{
    for (int n = b.u8(); n > 0 && !b.failed(); n = b.u8())
        b.skip(n);
}

// Three bytes an entry, in the order red, green, blue. With 0 entries nothing is read and the
// table is empty; on truncated data the missing entries turn black and the reader is marked as
// failed.
std::vector<QRgb> colourTable(Bytes& b, int entries)
{
    std::vector<QRgb> table;
    for (int i = 0; i < entries; ++i) {
        const int r = b.u8(), g = b.u8(), bl = b.u8();
        table.push_back(qRgb(r, g, bl));
    }
    return table;
}

// Reads the fixed header and the global table, then walks the blocks until the trailer. Image data
// is stepped over, not decoded; the tests that look at pixels go through QImageReader instead.
// Anything unexpected leaves the loop early, and since the trailer has not been seen then, the
// result counts as failed.
GifFile parseGif(const QByteArray& data)
{
    GifFile gif;
    Bytes b(data);
    gif.signature = b.take(6);
    gif.width = b.u16le();
    gif.height = b.u16le();
    const int packed = b.u8();
    gif.background = b.u8();
    gif.aspect = b.u8();
    // One byte packs three facts. With 0xF7 the top bit says a table follows, bits 4 to 6 hold 7,
    // giving 8 bits a colour, and the low three bits hold 7, giving 2 << 7 = 256 entries.
    gif.globalTable = (packed & 0x80) != 0;
    gif.colourResolution = ((packed >> 4) & 7) + 1;
    gif.globalSize = gif.globalTable ? 2 << (packed & 7) : 0;
    const std::vector<QRgb> global = colourTable(b, gif.globalSize);
    // Without this check an index beyond the table, or one given with no global table, would read
    // outside the vector. The colour then stays 0, which differs from opaque black, qRgb(0, 0, 0).
    if (gif.background >= 0 && gif.background < static_cast<int>(global.size()))
        gif.backgroundColour = global[static_cast<std::size_t>(gif.background)];
    // Kept to tell later whether the loop block starts exactly here.
    const qsizetype afterGlobal = b.pos();
    // A control block describes the image that comes after it, so its values wait here until that
    // image is read.
    GifFrame pending;
    while (!b.failed()) {
        // Taken before the introducer is read, so that it can be compared with afterGlobal.
        const qsizetype blockStart = b.pos();
        // At the end of the data this gives 0, which matches no block type, so the loop ends with
        // the reader marked as failed.
        const int introducer = b.u8();
        if (introducer == 0x3B) {
            gif.trailer = true;
            gif.tail = b.size() - b.pos();
            // True for an empty tail too, so the size of the tail needs a check of its own.
            gif.tailAllZero = std::all_of(data.begin() + b.pos(), data.end(), [](char c) { return c == 0; });
            break;
        }
        if (introducer == 0x21) {
            const int label = b.u8();
            if (label == 0xF9) {
                // The control block has a fixed size of 4. Any other size leaves the whole loop,
                // not just this branch, and the missing trailer reports the failure.
                if (b.u8() != 4) break;
                const int flags = b.u8();
                // Starts afresh, so nothing of an earlier control block that had no image leaks
                // into this one.
                pending = GifFrame{};
                pending.hasControl = true;
                // Flags of 0x09 give disposal 2 (9 >> 2), no wait for user input and a transparent
                // colour (lowest bit set).
                pending.disposal = (flags >> 2) & 7;
                pending.userInput = (flags & 2) != 0;
                pending.transparent = (flags & 1) != 0;
                pending.delay = b.u16le();
                pending.transparentIndex = b.u8();
                // The four bytes are used up by now; this takes the closing 0.
                skipSubBlocks(b);
            } else if (label == 0xFF) {
                const int n = b.u8();
                const QByteArray id = b.take(n);
                if (id == "NETSCAPE2.0") {
                    // Compares where the block began, not where the cursor is now, which already
                    // lies behind the identifier.
                    gif.loopRightAfterGlobalTable = blockStart == afterGlobal;
                    // The loop data is a sub-block of 3 bytes: the number 1, then the count in two
                    // bytes.
                    const int sub = b.u8();
                    if (sub == 3 && b.u8() == 1)
                        gif.loopCount = b.u16le();
                    else
                        b.skip(sub);
                }
                // Takes what is left up to the closing 0; for other applications that is all of
                // their data.
                skipSubBlocks(b);
            } else {
                skipSubBlocks(b);
            }
            continue;
        }
        if (introducer == 0x2C) {
            // The waiting control values go to this image and are cleared at once, so a following
            // image without a control block of its own shows hasControl as false instead of
            // inheriting them.
            GifFrame frame = pending;
            pending = GifFrame{};
            frame.x = b.u16le();
            frame.y = b.u16le();
            frame.w = b.u16le();
            frame.h = b.u16le();
            const int flags = b.u8();
            frame.localTable = (flags & 0x80) != 0;
            frame.interlaced = (flags & 0x40) != 0;
            // Same coding as the global table: low bits of 7 give 256 entries, and no table gives
            // 0.
            frame.localSize = frame.localTable ? 2 << (flags & 7) : 0;
            const std::vector<QRgb> local = colourTable(b, frame.localSize);
            // A local table replaces the global one for this frame; the two are never mixed.
            const std::vector<QRgb>& table = frame.localTable ? local : global;
            if (frame.transparentIndex >= 0 && frame.transparentIndex < static_cast<int>(table.size()))
                frame.transparentColour = table[static_cast<std::size_t>(frame.transparentIndex)];
            b.u8(); // LZW minimum code size
            // The compressed pixels are a chain of sub-blocks too, so they can be passed without
            // decoding.
            skipSubBlocks(b);
            gif.frames.push_back(frame);
            continue;
        }
        break; // unknown block
    }
    // A file cut off cleanly between two blocks, or one left at an unknown block, has no trailer
    // and fails here.
    gif.failed = b.failed() || !gif.trailer;
    return gif;
}

struct GifCase {
    const char* name;
    int frames;
    // Smallest rectangle that holds all the visible pixels of all frames together.
    QRect extent;
};

// Both corners belong to the rectangle: for STATUS, 20 to 179 is a width of 160 and 20 to 178 a
// height of 159. The frame counts and extents must change together with the drawings.
const GifCase kGifs[] = {
    {"STATUS", 31, QRect(QPoint(20, 20), QPoint(179, 178))}, {"PIE", 92, QRect(QPoint(30, 30), QPoint(170, 170))},
    {"DOUBLE", 31, QRect(QPoint(28, 28), QPoint(172, 172))}, {"GEAR", 13, QRect(QPoint(24, 24), QPoint(175, 175))},
    {"DISK", 31, QRect(QPoint(30, 30), QPoint(169, 169))},   {"GAMING", 31, QRect(QPoint(10, 40), QPoint(197, 160))},
};

// Checks the raw structure, which a decoder would hide: where the loop block stands, which colour
// table a frame uses, what follows the trailer. A failed ASSERT ends the test for the remaining
// names as well.
TEST(GifAssets, FollowTheLayoutThePlayerExpects)
{
    for (const GifCase& c : kGifs) {
        SCOPED_TRACE(c.name);
        const GifFile gif = parseGif(assets::resourceData(c.name));
        ASSERT_FALSE(gif.failed);
        EXPECT_EQ(gif.signature, "GIF89a");
        EXPECT_EQ(gif.width, 200);
        EXPECT_EQ(gif.height, 200);
        EXPECT_TRUE(gif.globalTable);
        EXPECT_EQ(gif.globalSize, 256);
        EXPECT_EQ(gif.colourResolution, 8);
        EXPECT_EQ(gif.background, 0);
        EXPECT_EQ(gif.backgroundColour, qRgb(0, 0, 0));
        EXPECT_EQ(gif.aspect, 0);
        EXPECT_TRUE(gif.loopRightAfterGlobalTable);
        // Zero is the stored form of "for ever"; QImageReader reports the same thing as -1 in the
        // next test.
        EXPECT_EQ(gif.loopCount, 0);
        ASSERT_EQ(static_cast<int>(gif.frames.size()), c.frames);
        for (std::size_t i = 0; i < gif.frames.size(); ++i) {
            const GifFrame& f = gif.frames[i];
            SCOPED_TRACE(i);
            EXPECT_TRUE(f.hasControl);
            // In hundredths of a second, so 3 is the 30 ms that QImageReader reports below.
            EXPECT_EQ(f.delay, 3);
            // Disposal 2 clears the frame's area before the next one. As each frame covers the
            // full 200 by 200, no frame builds on the pixels of the one before it.
            EXPECT_EQ(f.disposal, 2);
            EXPECT_TRUE(f.transparent);
            EXPECT_FALSE(f.userInput);
            EXPECT_EQ(QRect(f.x, f.y, f.w, f.h), QRect(0, 0, 200, 200));
            EXPECT_FALSE(f.interlaced);
            // The first frame draws on the global table, the later ones bring a full table of
            // their own.
            EXPECT_EQ(f.localTable, i > 0);
            EXPECT_EQ(f.localSize, i > 0 ? 256 : 0);
            // The entry marked transparent still carries the panel colour, the one that the edges
            // are blended towards.
            EXPECT_EQ(f.transparentColour, qRgb(0x2F, 0x37, 0x3F));
        }
        // The trailer is followed by padding of zero bytes, and its length has to stay within
        // these bounds.
        EXPECT_GE(gif.tail, 1080);
        EXPECT_LE(gif.tail, 2114);
        EXPECT_TRUE(gif.tailAllZero);
    }
}

// Over a whole cycle the figures cover exactly their extents.
TEST(GifAssets, FiguresFillTheirExtentsAndPlayAtThirtyMilliseconds)
{
    for (const GifCase& c : kGifs) {
        SCOPED_TRACE(c.name);
        QFile file(":/tidyglow/media/" + QString(c.name));
        // The reader keeps a pointer to the file, so the file has to be declared first and outlive
        // it.
        QImageReader reader(&file, "gif");
        int frames = 0;
        QRect covered;
        // A null image marks the end of the animation. The count goes up only after a frame has
        // been looked at, so the null image is not counted.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read(), ++frames) {
            EXPECT_EQ(reader.nextImageDelay(), 30);
            frame = frame.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    if (qAlpha(frame.pixel(x, y)) != 0)
                        covered |= QRect(x, y, 1, 1);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
        // Equality works both ways: a figure that falls short fails, and so does a single stray
        // pixel outside the extent.
        EXPECT_EQ(covered, c.extent);
    }
}

// Edges are blended against the panel: along any row, a pixel next to a transparent one lies
// between the panel colour and the nearest solid figure colour.
TEST(GifAssets, EdgesAreBlendedTowardsThePanel)
{
    const QColor panel(0x2F, 0x37, 0x3F);
    for (const GifCase& c : kGifs) {
        SCOPED_TRACE(c.name);
        QFile file(":/tidyglow/media/" + QString(c.name));
        QImageReader reader(&file, "gif");
        // One frame is enough for this check; the later frames are not read.
        const QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32);
        int edges = 0, softened = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 1; x + 2 < frame.width(); ++x) {
                const QRgb outside = frame.pixel(x - 1, y), edge = frame.pixel(x, y);
                // Looks for the step from transparent to visible going right, so these are the
                // left edges of the figures.
                if (qAlpha(outside) != 0 || qAlpha(edge) == 0)
                    continue;
                ++edges;
                // Two pixels further in, where the blend of the edge should have given way to the
                // figure's own colour.
                const QRgb inner = frame.pixel(x + 2, y);
                // True when e lies on the way from p to i: same direction, and no further away
                // than i. With p = 47 and i = 255, e = 120 passes (73 of 208), while e = 30 fails
                // because it lies on the other side of the panel colour.
                const auto between = [](int p, int e, int i) { return (e - p) * (i - p) >= 0 && std::abs(e - p) <= std::abs(i - p); };
                // All three channels have to agree. An edge equal to the inner colour is a hard
                // step and does not count as softened.
                if (between(panel.red(), qRed(edge), qRed(inner)) && between(panel.green(), qGreen(edge), qGreen(inner)) &&
                    between(panel.blue(), qBlue(edge), qBlue(inner)) && edge != inner)
                    ++softened;
            }
        // Guards the share below: with hardly any edges it would prove nothing.
        ASSERT_GT(edges, 50);
        EXPECT_GT(softened, edges * 8 / 10) << softened << " of " << edges;
    }
}

// Decodes the whole animation at once for tests that need single frames or compare positions in
// them. A picture that cannot be read gives an empty vector.
std::vector<QImage> gifFrames(const char* name)
{
    QFile file(":/tidyglow/media/" + QString(name));
    QImageReader reader(&file, "gif");
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

// Relative luminance as web accessibility guidelines define it: undo the sRGB curve for each
// channel, then weight them by how bright they look. The weights add up to 1, so black gives 0 and
// white 1. Alpha is ignored.
double luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The brighter colour always goes on top, so the order of the arguments does not matter. The range
// runs from 1 for equal luminance to 21 for black and white (1.05 / 0.05).
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The drive's spot and rings read against its platter (frame 0: the spot straight up).
TEST(GifAssets, DiskSpotAndRingsStandOutFromThePlatter)
{
    const QImage first = gifFrames("DISK").front();
    // Fixed sample points around the centre at (100, 100): the platter 20 below it, the spot 43
    // above it. They hold for frame 0 only and have to move if the drawing does.
    const QRgb platter = first.pixel(100, 120), spot = first.pixel(100, 57);
    EXPECT_GT(contrast(spot, platter), 3.0);
    // One point on each ring: 57 below the centre and 29 to the right of it.
    for (const QPoint& ring : {QPoint(100, 157), QPoint(129, 100)})
        EXPECT_GT(contrast(first.pixel(ring), platter), 1.8) << ring.x() << "," << ring.y();
    EXPECT_GT(contrast(platter, qRgb(0x2F, 0x37, 0x3F)), 2.0) << "the platter against the panel";
}

// GAMING's dots are whole or gone: no sliver between nearly closed lips, no dot growing from a
// point. Only a dot cut by the right edge of the extent (entering from beyond it) may be partial.
TEST(GifAssets, GamingDotsAreWholeOrBehindTheFigure)
{
    const std::vector<QImage> frames = gifFrames("GAMING");
    ASSERT_FALSE(frames.empty());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage& f = frames[i];
        // Takes the light parts by their red channel alone; darker pixels and transparent ones
        // separate one piece from the next.
        const auto light = [&](int x, int y) { return qAlpha(f.pixel(x, y)) != 0 && qRed(f.pixel(x, y)) >= 170; };
        // One flag a pixel, row after row: in a picture 200 wide, (3, 2) is number 403.
        std::vector<bool> seen(static_cast<std::size_t>(f.width() * f.height()), false);
        int pieces = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                // A light pixel not yet seen starts a new piece, and the fill below collects all
                // of it before the scan goes on.
                if (!light(x, y) || seen[static_cast<std::size_t>(y * f.width() + x)])
                    continue;
                QRect box;
                std::vector<QPoint> stack{{x, y}};
                // Marked when it is pushed, not when it is popped; otherwise a pixel with several
                // neighbours in the piece would be pushed several times.
                seen[static_cast<std::size_t>(y * f.width() + x)] = true;
                while (!stack.empty()) {
                    const QPoint p = stack.back();
                    stack.pop_back();
                    box |= QRect(p, QSize(1, 1));
                    // Four neighbours, no diagonals, so two shapes that meet just at a corner are
                    // measured as two pieces.
                    for (const QPoint& q : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                        if (q.x() < 0 || q.y() < 0 || q.x() >= f.width() || q.y() >= f.height())
                            continue;
                        const auto at = static_cast<std::size_t>(q.y() * f.width() + q.x());
                        if (!seen[at] && light(q.x(), q.y())) {
                            seen[at] = true;
                            stack.push_back(q);
                        }
                    }
                }
                ++pieces;
                // 197 is the right edge of GAMING's extent in kGifs. A piece that reaches it may
                // still be entering and is not measured.
                if (box.right() < 197) {
                    EXPECT_GE(box.width(), 10) << "a sliver at " << box.x() << "," << box.y();
                    EXPECT_GE(box.height(), 10) << "a sliver at " << box.x() << "," << box.y();
                }
            }
        // Without this, a frame with no light pixel at all would pass unnoticed.
        EXPECT_GE(pieces, 1);
    }
}

// Where PIE's slices split and merge, the halves either touch or stand clearly apart. A faint
// hairline shows along a circle through the slices as a shallow dip in brightness between two
// pixels of one and the same slice colour.
TEST(GifAssets, PieSplitsShowNoHairlines)
{
    const std::vector<QImage> frames = gifFrames("PIE");
    ASSERT_EQ(frames.size(), 92u);
    std::vector<QPoint> around;
    // Walks a circle of radius 45, clockwise from the top. It is about 283 pixels long, so the
    // 3600 steps are fine enough to miss no pixel, and repeats in a row are dropped. Step 0 gives
    // (100, 55), step 900 gives (145, 100).
    for (int k = 0; k < 3600; ++k) {
        const double a = k * 2.0 * 3.14159265358979323846 / 3600;
        const QPoint p(static_cast<int>(100.5 + 45.0 * std::sin(a)), static_cast<int>(100.5 - 45.0 * std::cos(a)));
        if (around.empty() || around.back() != p)
            around.push_back(p);
    }
    // A tolerance of 3 a channel lets small differences within one slice pass as the same colour.
    const auto same = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage& f = frames[i];
        // Begins at 2 because k - 2 is unsigned and would wrap round to a huge index; at the far
        // end the modulo leads back to the start of the circle.
        for (std::size_t k = 2; k < around.size(); ++k) {
            const QRgb before = f.pixel(around[k - 2]), here = f.pixel(around[k]),
                       after = f.pixel(around[(k + 2) % around.size()]);
            // Where the two outer pixels differ, this is a border between slices; where one of the
            // three is transparent, it is an open gap. Neither can be a hairline.
            if (qAlpha(before) == 0 || qAlpha(here) == 0 || qAlpha(after) == 0 || !same(before, after))
                continue;
            // Above 0.97 the pixel is as bright as its surroundings, at 0.7 or below it is a clear
            // gap. For example 0.45 between pixels of 0.50 gives 0.9, which is a hairline.
            const double dip = luminance(here) / luminance(before);
            EXPECT_FALSE(dip > 0.7 && dip < 0.97) << "frame " << i << ": a hairline at " << around[k].x() << ","
                                                  << around[k].y();
        }
    }
}

// --- WAV ----------------------------------------------------------------------------------------

struct WavFile {
    QByteArray riff, wave;
    uint32_t riffSize = 0;
    // As stored in the format chunk; nothing is worked out from the other fields, so a test can
    // check that they agree.
    int fmtSize = 0, format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0, byteRate = 0;
    uint32_t dataBytes = 0;
    std::vector<int16_t> samples;
    // In the order they appear. Unknown chunks that come before the samples are passed over
    // without a record.
    std::vector<std::string> chunksAfterData;
    QByteArray listType;
    bool failed = false;
};

// Reads the RIFF header and then one chunk after another. A chunk's fields are read where they are
// known, and the cursor is set by the chunk's declared size afterwards, so reading less than the
// whole chunk does no harm.
WavFile parseWav(const QByteArray& data)
{
    WavFile wav;
    Bytes b(data);
    wav.riff = b.take(4);
    wav.riffSize = b.u32le();
    wav.wave = b.take(4);
    bool seenData = false;
    // A chunk header takes 8 bytes. Fewer left over end the loop, and the position check at the
    // end then reports them.
    while (b.has(8)) {
        const QByteArray id = b.take(4);
        const uint32_t size = b.u32le();
        // Needed for the jump to the next chunk, since the branches read different amounts.
        const qsizetype start = b.pos();
        if (id == "fmt ") {
            wav.fmtSize = static_cast<int>(size);
            wav.format = b.u16le();
            wav.channels = b.u16le();
            wav.rate = b.u32le();
            wav.byteRate = b.u32le();
            wav.blockAlign = b.u16le();
            wav.bits = b.u16le();
        } else if (id == "data") {
            seenData = true;
            wav.dataBytes = size;
            // Two bytes a sample. The condition i + 1 < size leaves out a lone last byte: size 5
            // reads at 0 and 2 and stops.
            for (uint32_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(b.u16le()));
        } else if (seenData) {
            wav.chunksAfterData.push_back(id.toStdString());
            if (id == "LIST")
                wav.listType = b.take(4);
        }
        // Chunks start at even offsets, so an odd size has one padding byte after it: 5 bytes of
        // content move the cursor on by 6.
        b.seek(start + size + (size & 1));
    }
    // The chunks must end exactly at the end of the data. A size that is too large puts the cursor
    // past it, which seek() lets through and this comparison catches.
    wav.failed = b.failed() || b.pos() != data.size() || !seenData;
    return wav;
}

// Decibels below full scale: 32768 gives 0 and a tenth of it about -20. The amplitude has to be
// above 0, which both callers see to.
double dbfs(double amplitude)
{
    return 20.0 * std::log10(amplitude / 32768.0);
}

// Covers the samples from "from" up to but not including "to", with "to" cut back to the length.
// The widening to int comes before abs because -32768 has no positive counterpart in 16 bits.
double peakDb(const std::vector<int16_t>& s, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // Silence counts as an amplitude of 1, about -90 dB, instead of minus infinity.
    return dbfs(std::max(peak, 1));
}

// Average level rather than peak. Unlike peakDb it does not cut "to" back, so the range has to lie
// within the samples and hold at least one.
double rmsDb(const std::vector<int16_t>& s, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    // The tiny addition keeps the logarithm finite for pure silence.
    return dbfs(std::sqrt(sum / static_cast<double>(to - from)) + 1e-9);
}

// Sample index for a time, rounded down: 0.015 s gives 661. It rests on the rate of 44100 that the
// format test checks.
std::size_t at(double seconds)
{
    return static_cast<std::size_t>(seconds * 44100.0);
}

// The strict comparison keeps the first of several equal peaks. Empty input gives 0.
std::size_t peakIndex(const std::vector<int16_t>& s)
{
    std::size_t best = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(static_cast<int>(s[i])) > std::abs(static_cast<int>(s[best])))
            best = i;
    return best;
}

TEST(WavAssets, HaveTheFormatLengthsAndPeaks)
{
    struct Case {
        const char* name;
        uint32_t dataBytes;
        double peak;
    };
    // At two bytes a sample, these sizes come to about 0.62 s, 1.63 s and 2.61 s, which bound the
    // times that the envelope tests below may use.
    for (const Case& c : {Case{"FOUND", 54846, -7.2}, Case{"FIXED", 143326, -16.8}, Case{"COMPLETE", 230230, -17.0}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = assets::resourceData(c.name);
        const WavFile wav = parseWav(bytes);
        ASSERT_FALSE(wav.failed);
        EXPECT_EQ(wav.riff, "RIFF");
        // The RIFF size leaves out its own 8 bytes, the tag and the size field.
        EXPECT_EQ(wav.riffSize, static_cast<uint32_t>(bytes.size() - 8));
        EXPECT_EQ(wav.wave, "WAVE");
        EXPECT_EQ(wav.fmtSize, 16);
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100u);
        // Rate times block size: 44100 * 2.
        EXPECT_EQ(wav.byteRate, 88200u);
        EXPECT_EQ(wav.blockAlign, 2);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.dataBytes, c.dataBytes);
        EXPECT_NEAR(peakDb(wav.samples, 0, wav.samples.size()), c.peak, 0.3);
        // Audible (above -50 dBFS) within the first 15 ms.
        EXPECT_GT(peakDb(wav.samples, 0, at(0.015)), -50.0);
        if (std::string(c.name) == "FOUND") {
            // Both names and order are compared; the space in "id3 " belongs to the four-letter
            // name.
            EXPECT_EQ(wav.chunksAfterData, (std::vector<std::string>{"LIST", "id3 "}));
            EXPECT_EQ(wav.listType, "INFO");
        } else {
            EXPECT_TRUE(wav.chunksAfterData.empty());
        }
    }
}

TEST(WavAssets, FollowTheirEnvelopes)
{
    const std::vector<int16_t> found = parseWav(assets::resourceData("FOUND")).samples;
    EXPECT_GT(rmsDb(found, at(0.55), at(0.60)), -40.0) << "still sounding near its end";

    const std::vector<int16_t> fixed = parseWav(assets::resourceData("FIXED")).samples;
    EXPECT_LT(peakIndex(fixed), at(0.7));
    // With the next line this pins the end of the ring: above -40 dB until 1.12 s, below it from
    // 1.13 s on.
    EXPECT_GT(peakDb(fixed, at(1.05), at(1.12)), -40.0) << "still ringing just before 1.13 s";
    EXPECT_LT(peakDb(fixed, at(1.13), fixed.size()), -40.0);
    EXPECT_LT(peakDb(fixed, fixed.size() - at(0.05), fixed.size()), -60.0) << "fades to near silence";

    const std::vector<int16_t> complete = parseWav(assets::resourceData("COMPLETE")).samples;
    EXPECT_LT(peakIndex(complete), at(0.8));
    // The level just after the main sound is the starting point for the chain of comparisons
    // below.
    double previous = rmsDb(complete, at(0.8), at(1.1));
    EXPECT_GT(previous, -45.0) << "a tail, not silence";
    // Windows of 0.3 s follow one another, and each has to be quieter than the one before. The
    // limit of 2.6 keeps the last window inside the recording, as rmsDb needs.
    for (double t = 1.1; t + 0.3 <= 2.6; t += 0.3) {
        const double level = rmsDb(complete, at(t), at(t + 0.3));
        EXPECT_LT(level, previous) << "the tail fades at " << t << " s";
        previous = level;
    }
}

// The three cues are one family: each rings out to near silence instead of stopping, and their
// main sound (the first half second) is about equally loud, whatever their peaks.
TEST(WavAssets, RingOutAndSitAtOneLevel)
{
    std::map<std::string, double> loudness;
    for (const char* name : {"FOUND", "FIXED", "COMPLETE"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> s = parseWav(assets::resourceData(name)).samples;
        // The ranges below need at least half a second of samples, and rmsDb does not check that
        // itself.
        ASSERT_GT(s.size(), at(0.6));
        const double peak = peakDb(s, 0, s.size());
        // Measured against the cue's own peak, so a quiet cue has to decay just as far as a loud
        // one.
        EXPECT_LT(peakDb(s, s.size() - at(0.01), s.size()), peak - 30.0) << "the last 10 ms have decayed";
        loudness[name] = rmsDb(s, 0, at(0.5));
    }
    // Compares by level; without the lambda the map's pairs would be ordered by name first.
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end(),
                                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(loudest->second - quietest->second, 3.0) << loudest->first << " against " << quietest->first;
}

// --- Lottie -------------------------------------------------------------------------------------

int drawables(const QJsonArray& items)
{
    int n = 0;
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QString type = item["ty"].toString();
        if (type == "fl" || type == "st" || type == "gf" || type == "gs")
            ++n;
        else if (type == "gr")
            n += drawables(item["it"].toArray());
    }
    return n;
}

TEST(LottieAssets, HaveTheirHeadersAndLayers)
{
    struct Case {
        QByteArray text;
        const char* version;
        int size;
        std::vector<QString> layers;
    };
    const Case cases[] = {
        {assets::gaugeLottie(), "5.5.1", 512, {"SpeedMeter Outlines 2", "SpeedMeter Outlines"}},
        {assets::completeLottie(), "5.5.7", 1920,
         {"Tick", "Glow Mask", "Glow", "Background Circle (Blue)", "Background(Blue)", "Element 11", "Element 10",
          "Element 9", "Element 8", "Element 7", "Element 6", "Element 5", "Element 4", "Element 3", "Element 2",
          "Element 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Has to stop the test here, since front() below needs at least one character.
        ASSERT_FALSE(c.text.isEmpty());
        EXPECT_NE(c.text.front(), '\xEF') << "no byte-order mark";
        EXPECT_FALSE(c.text.contains('\n'));
        EXPECT_FALSE(c.text.contains('\r'));
        // Plain printable ASCII throughout. Where char is signed, bytes from 0x80 up are negative
        // and fail the lower bound.
        EXPECT_TRUE(std::all_of(c.text.begin(), c.text.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }));
        QJsonParseError error{};
        const QJsonObject root = QJsonDocument::fromJson(c.text, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(root["v"].toString(), c.version);
        EXPECT_EQ(root["fr"].toDouble(), 60);
        EXPECT_EQ(root["ip"].toDouble(), 0);
        // 180 frames at 60 a second make a loop of 3 seconds.
        EXPECT_EQ(root["op"].toDouble(), 180);
        EXPECT_EQ(root["w"].toDouble(), c.size);
        EXPECT_EQ(root["h"].toDouble(), c.size);
        // A missing key reads as an empty array, so this passes whether the list is absent or
        // empty. The same goes for "markers", while "fonts" must not be there at all.
        EXPECT_TRUE(root["assets"].toArray().isEmpty()) << "no images or precompositions";
        EXPECT_TRUE(root["fonts"].isUndefined());
        EXPECT_TRUE(root["markers"].toArray().isEmpty());
        const QJsonArray layers = root["layers"].toArray();
        // Stops on a wrong count, because the loop uses the same index for the expected names.
        ASSERT_EQ(layers.size(), static_cast<qsizetype>(c.layers.size()));
        for (qsizetype i = 0; i < layers.size(); ++i) {
            const QJsonObject layer = layers[i].toObject();
            SCOPED_TRACE(layer["nm"].toString().toStdString());
            // Compared place by place, as the position in the array sets which layer covers which.
            EXPECT_EQ(layer["nm"].toString(), c.layers[static_cast<std::size_t>(i)]);
            EXPECT_EQ(layer["ty"].toInt(), 4) << "shape layer";
            EXPECT_EQ(layer["ddd"].toInt(), 0);
            EXPECT_FALSE(layer.contains("masksProperties"));
            // A renderer in use skips a matted layer with a single drawable entirely.
            if (layer.contains("tt")) {
                EXPECT_GE(drawables(layer["shapes"].toArray()), 2);
            }
        }
    }
}

// --- Pictures -----------------------------------------------------------------------------------

struct PngHeader {
    // Stays false unless the signature, the first chunk and all the fields were there; the other
    // members mean nothing without it.
    bool valid = false;
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0;
};

// Looks only at the start of a PNG: the signature, then a first chunk of 13 bytes named IHDR.
// Checksums and pixel data are not examined.
PngHeader pngHeader(const QByteArray& data)
{
    PngHeader h;
    Bytes b(data);
    // The reads happen from left to right within the condition, so the order of its parts is the
    // order of the bytes.
    if (b.take(8) != QByteArray("\x89PNG\r\n\x1A\n", 8) || b.u32be() != 13 || b.take(4) != "IHDR")
        return h;
    h.width = b.u32be();
    h.height = b.u32be();
    h.depth = b.u8();
    h.colourType = b.u8();
    h.valid = !b.failed();
    return h;
}

// Reads from the asset directory on disk, not from the resources built into the program. A missing
// file gives empty data, which pngHeader reports as invalid and QImage as a null image.
QByteArray committed(const QString& relative)
{
    QFile f(QString::fromUtf8(testpaths::assets) + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Side length in pixels at normal size; the "@2x" picture has twice that.
const std::map<QString, int> kPictures{
    {"status", 64},        {"ram", 64},           {"registry", 64},       {"drives", 64},
    {"gaming", 64},        {"emblem", 32},        {"close", 24},          {"close-hover", 24},
    {"maximise", 24},      {"maximise-hover", 24}, {"minimise", 24},      {"minimise-hover", 24},
    {"restore", 24},       {"restore-hover", 24}, {"about", 24},
};

TEST(Pictures, AreRgbaPngsAtOneAndTwoTimesTheirSize)
{
    for (const auto& [name, size] : kPictures) {
        SCOPED_TRACE(name.toStdString());
        for (int scale : {1, 2}) {
            const PngHeader h = pngHeader(committed("pictures/" + name + (scale == 2 ? "@2x.png" : ".png")));
            ASSERT_TRUE(h.valid);
            EXPECT_EQ(h.width, static_cast<uint32_t>(size * scale));
            EXPECT_EQ(h.height, static_cast<uint32_t>(size * scale));
            EXPECT_EQ(h.depth, 8);
            EXPECT_EQ(h.colourType, 6) << "RGB with alpha";
            // The same picture through the program's own loader. It must carry its pixel ratio, so
            // that the doubled one still takes up the normal size on screen.
            const QImage image = assets::picture(name, scale);
            EXPECT_EQ(image.size(), QSize(size * scale, size * scale));
            EXPECT_EQ(image.devicePixelRatio(), scale);
            EXPECT_EQ(image.deviceIndependentSize(), QSizeF(size, size));
        }
    }
    // A ratio between the two sizes gets the larger picture.
    EXPECT_EQ(assets::picture("status", 1.5).devicePixelRatio(), 2.0);
    // Names that stand for no picture give a null image: an unknown one, one with a path in it and
    // an empty one.
    EXPECT_TRUE(assets::picture("clouds").isNull());
    EXPECT_TRUE(assets::picture("../media/gauge.json").isNull());
    EXPECT_TRUE(assets::picture("").isNull());
}

// Counts how many pixels have each exact value, alpha included, so one colour at two opacities
// makes two entries.
std::map<QRgb, int> colours(const QImage& image)
{
    std::map<QRgb, int> counts;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            ++counts[argb.pixel(x, y)];
    return counts;
}

TEST(Pictures, SidebarPictogramsAreWhiteOnTransparentGround)
{
    for (const char* name : {"status", "ram", "registry", "drives", "gaming"}) {
        SCOPED_TRACE(name);
        const QImage image = assets::picture(name).convertToFormat(QImage::Format_ARGB32);
        int solid = 0;
        for (const auto& [c, n] : colours(image)) {
            if (qAlpha(c) != 0) {
                // Setting the alpha bits leaves only the colour to compare: half-transparent
                // white, 0x80FFFFFF, becomes 0xFFFFFFFF.
                EXPECT_EQ(c | 0xFF000000u, qRgb(255, 255, 255));
            }
            if (qAlpha(c) == 255)
                solid += n;
        }
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_GT(solid, 300) << "a figure, not a speck";
        // Half of the 64 by 64 ground, 2048 pixels.
        EXPECT_LT(solid, 64 * 64 / 2) << "a pictogram, not a block";
    }
}

// The five pictograms are drawn in one weight: for a figure of lines, the solid area divided by its
// edge is about half the line's width, so that measure may not differ much from one to another.
double lineWeight(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Places outside the picture count as empty, so a figure that touches the border has an edge
    // there and pixel() is never asked for a point it does not have.
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qAlpha(image.pixel(x, y)) >= 128;
    };
    int area = 0, edge = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!solid(x, y))
                continue;
            ++area;
            if (!solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1))
                ++edge;
        }
    // For a bar 4 wide and 100 long, the area is 400 and the edge 204, which gives about 3.9. An
    // empty picture gives 0 instead of a division by zero.
    return 2.0 * area / std::max(edge, 1);
}

TEST(Pictures, SidebarPictogramsShareOneLineWeight)
{
    // Sorted by weight, so the first entry is the lightest and the last the heaviest. Two names
    // with an equal weight share one entry, which does not change the ratio.
    std::map<double, std::string> weights;
    for (const char* name : {"status", "ram", "registry", "drives", "gaming"})
        weights[lineWeight(assets::picture(name, 2))] = name;
    EXPECT_LT(weights.rbegin()->first / weights.begin()->first, 1.35)
        << weights.rbegin()->second << " " << weights.rbegin()->first << " against " << weights.begin()->second << " "
        << weights.begin()->first;
}

// At 16 to 24 pixels the emblem still shows its broom: straw and handle, not only the red sign.
TEST(Pictures, TheSmallIconsShowTheBroom)
{
    for (int size : {16, 22, 24}) {
        const QImage image =
            QImage::fromData(committed(QString("icons/tidyglow-%1.png").arg(size))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), size);
        int straw = 0, wood = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // Faint pixels at the outline are mixed colours and would blur the count.
                if (qAlpha(c) < 200)
                    continue;
                // Straw is a bright yellow, wood a dark brown with red above green above blue.
                // Pure red, as in the sign, is neither: its green is too low for straw and its red
                // too high for wood.
                if (qRed(c) > 200 && qGreen(c) > 150 && qBlue(c) < 150)
                    ++straw;
                else if (qRed(c) < 190 && qRed(c) > qGreen(c) + 25 && qGreen(c) > qBlue(c) + 10)
                    ++wood;
            }
        // The demand grows with the area for the straw and with the side for the thin handle: at
        // 16 pixels, 16 of straw and 8 of wood.
        EXPECT_GE(straw, size * size / 16) << size;
        EXPECT_GE(wood, size / 2) << size;
    }
}

TEST(Pictures, TitleBarItemsAreOpaqueSquaresWithASymbolInTheirInk)
{
    for (const auto& [name, ink] : std::map<QString, QRgb>{{"close", qRgb(0xAD, 0xB8, 0xC2)},
                                                          {"maximise", qRgb(0xAD, 0xB8, 0xC2)},
                                                          {"minimise", qRgb(0xAD, 0xB8, 0xC2)},
                                                          {"restore", qRgb(0xAD, 0xB8, 0xC2)},
                                                          {"close-hover", qRgb(255, 255, 255)},
                                                          {"maximise-hover", qRgb(255, 255, 255)},
                                                          {"minimise-hover", qRgb(255, 255, 255)},
                                                          {"restore-hover", qRgb(255, 255, 255)}}) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(name.toStdString() + " x" + std::to_string(scale));
            const std::map<QRgb, int> counts = colours(assets::picture(name, scale));
            for (const auto& [c, n] : counts)
                EXPECT_EQ(qAlpha(c), 255);
            // The ground colour fills more than half of the square: over 288 pixels at normal
            // size, over 1152 at double. The count() comes first because at() throws for a colour
            // that is not there.
            EXPECT_GT(counts.count(qRgb(0x20, 0x2A, 0x2F)) ? counts.at(qRgb(0x20, 0x2A, 0x2F)) : 0, 24 * 24 * scale * scale / 2);
            EXPECT_TRUE(counts.count(ink)) << "the symbol's own colour appears";
        }
    }
    // Minimise: a bar below the middle.
    const QImage minimise = assets::picture("minimise").convertToFormat(QImage::Format_ARGB32);
    // Both start outside the rows 0 to 23, so the first pixel in ink sets them. Rows count
    // downwards, so the lowest one has the largest number.
    int lowest = -1, highest = 24;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (minimise.pixel(x, y) == qRgb(0xAD, 0xB8, 0xC2)) {
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
            }
    EXPECT_GT(highest, 12);
    // The first and last row differ by at most 1, so the bar is no more than two rows high.
    EXPECT_LE(lowest - highest, 1) << "a thin bar";

    const QImage about = assets::picture("about").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(about.pixel(0, 0)), 0);
    const QRgb ring = about.pixel(4, 12);
    EXPECT_GT(qBlue(ring), qRed(ring) + 60) << "blue";
    // Alpha is set to full before comparing, so this checks the colour alone.
    EXPECT_EQ(about.pixel(12, 14) | 0xFF000000u, qRgb(255, 255, 255)) << "the i's stem";
    EXPECT_EQ(qAlpha(about.pixel(7, 12)), 0) << "a ring round the i, as light as the symbols beside it";
    EXPECT_EQ(qAlpha(about.pixel(14, 14)), 0) << "a stem of two pixels";
}

TEST(Pictures, TheEmblemCarriesItsRedSign)
{
    const std::map<QRgb, int> counts = colours(assets::picture("emblem"));
    // Counts pure red only; pixels blended at the sign's outline do not help to reach the 60.
    EXPECT_GT(counts.count(qRgb(255, 0, 0)) ? counts.at(qRgb(255, 0, 0)) : 0, 60);
    EXPECT_EQ(qAlpha(assets::picture("emblem").pixel(0, 0)), 0);
}

// --- Icons --------------------------------------------------------------------------------------

TEST(Icons, TheIconGroupHoldsItsThirteenImages)
{
    const QByteArray ico = committed("tidyglow.ico");
    Bytes b(ico);
    EXPECT_EQ(b.u16le(), 0);
    EXPECT_EQ(b.u16le(), 1);
    const int count = b.u16le();
    ASSERT_EQ(count, 13);
    // Keeps duplicates but not the order: a repeated image is noticed, while the images may stand
    // in any sequence.
    std::multiset<std::pair<int, int>> found;
    for (int i = 0; i < count; ++i) {
        const int w = b.u8(), h = b.u8(), colours = b.u8();
        // A reserved byte, read just to keep the fields after it in step.
        b.u8();
        const int planes = b.u16le(), bits = b.u16le();
        const uint32_t bytes = b.u32le(), offset = b.u32le();
        // The width is a single byte, which cannot hold 256, so the format writes 0 for it.
        const int size = w == 0 ? 256 : w;
        SCOPED_TRACE(std::to_string(size) + "/" + std::to_string(bits));
        EXPECT_EQ(w, h);
        EXPECT_EQ(planes, 1);
        // The entry gives the number of colours for the 16-colour images and 0 for the deeper
        // ones.
        EXPECT_EQ(colours, bits == 4 ? 16 : 0);
        // Stops before the slice below is taken, as mid() would quietly return a shorter one.
        ASSERT_LE(static_cast<qsizetype>(offset + bytes), ico.size());
        const QByteArray image = ico.mid(offset, bytes);
        if (size == 256) {
            const PngHeader png = pngHeader(image);
            EXPECT_TRUE(png.valid) << "the large image is PNG-compressed";
            EXPECT_EQ(png.width, 256u);
        } else {
            Bytes dib(image);
            EXPECT_EQ(dib.u32le(), 40u);
            EXPECT_EQ(static_cast<int>(dib.u32le()), size);
            // The stored height is doubled because the picture and its one-bit mask lie one after
            // the other.
            EXPECT_EQ(static_cast<int>(dib.u32le()), 2 * size) << "colour and mask";
            EXPECT_EQ(dib.u16le(), 1);
            EXPECT_EQ(dib.u16le(), bits);
            // Four bytes for each of 2 to the power of bits colours: 64 bytes at 4 bits, 1024 at 8
            // bits, none at 32.
            const int palette = bits <= 8 ? 4 << bits : 0;
            // Rows of both picture and mask are filled up to whole groups of 4 bytes. At size 16
            // with 4 bits that is 8 + 4 bytes a row, 192 in all, and with header and palette 40 +
            // 64 + 192 = 296.
            const int rows = ((size * bits + 31) / 32 * 4 + (size + 31) / 32 * 4) * size;
            EXPECT_EQ(static_cast<int>(bytes), 40 + palette + rows);
        }
        found.insert({size, bits});
    }
    const std::multiset<std::pair<int, int>> expected{{16, 32}, {20, 32}, {24, 32}, {32, 32}, {40, 32}, {48, 32}, {64, 32},
                                                      {256, 32}, {16, 8}, {32, 8}, {48, 8}, {16, 4}, {32, 4}};
    EXPECT_EQ(found, expected);
}

TEST(Icons, DesktopIconsComeInTheUsualSizes)
{
    QList<QSize> windowSizes;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const PngHeader h = pngHeader(committed(QString("icons/tidyglow-%1.png").arg(size)));
        EXPECT_TRUE(h.valid) << size;
        EXPECT_EQ(h.width, static_cast<uint32_t>(size));
        EXPECT_EQ(h.height, static_cast<uint32_t>(size));
        EXPECT_EQ(h.colourType, 6);
        // The picture of 256 pixels has to exist on disk, but the program's icon is not expected
        // to offer it.
        if (size <= 128)
            windowSizes.append(QSize(size, size));
    }
    // The window manager is offered every size up to 128 pixels, each from its own drawing.
    const QIcon icon = assets::programIcon();
    // The lists are compared in order, so the icon has to report its sizes from small to large.
    EXPECT_EQ(icon.availableSizes(), windowSizes);
    for (const QSize& size : windowSizes) {
        constexpr auto kFormat = QImage::Format_ARGB32_Premultiplied; // how a pixmap keeps it
        const QImage drawn = QImage::fromData(committed(QString("icons/tidyglow-%1.png").arg(size.width())));
        // Both sides go through the same format, since premultiplying rounds the colours of
        // half-transparent pixels and an unconverted picture would differ there.
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(kFormat), drawn.convertToFormat(kFormat)) << size.width();
    }
}

} // namespace
