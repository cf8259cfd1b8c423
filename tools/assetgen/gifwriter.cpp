/*
 * Encodes a list of pictures as a looping GIF in memory, using giflib with a QByteArray as its
 * output. Each frame gets its own 256-entry table, built by paletteFor from the colours it uses;
 * the first frame's table doubles as the global one. The order of calls is fixed by the format:
 * version, screen, loop extension, then a control block before each image, and the trailer on
 * closing. Any giflib call that fails ends the encoding with an exception.
 */
#include "gifwriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace gifwriter {

namespace {

constexpr int kBackgroundIndex = 0;    // black, as readers that ignore transparency expect
// The last entry is reserved, so picture colours can take entries 1 to 254.
constexpr int kTransparentIndex = 255;
constexpr int kFirstFreeIndex = 1;
constexpr int kColours = 256;

struct Palette {
    std::array<QRgb, kColours> entries{};
    // Holds the rare colours too, mapped to the entry that stands in for them, so putFrame finds
    // each opaque pixel by a plain lookup.
    std::map<QRgb, int> index; // every colour of the frame to its entry
};

// Squared distance is enough, because the results are only compared with each other.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The frame's colours, most used first; when there are more than the table holds, the rare ones
// (edge blends) take their nearest kept colour.
Palette paletteFor(const QImage& frame, QColor transparentColour)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            if (qAlpha(row[x]) != 0)
                ++counts[row[x] | 0xFF000000u];
    }
    // The map yields colours in ascending order and the stable sort keeps that order among equal
    // counts, so the same frame gives the same table each time. encode relies on this.
    std::vector<std::pair<QRgb, int>> ranked(counts.begin(), counts.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    Palette palette;
    // Entry 0 and the entries left over stay black.
    palette.entries.fill(qRgb(0, 0, 0));
    palette.entries[kTransparentIndex] = transparentColour.rgb();
    const std::size_t room = kTransparentIndex - kFirstFreeIndex;
    const std::size_t kept = std::min(room, ranked.size());
    for (std::size_t i = 0; i < kept; ++i) {
        const int entry = kFirstFreeIndex + static_cast<int>(i);
        palette.entries[static_cast<std::size_t>(entry)] = ranked[i].first;
        palette.index[ranked[i].first] = entry;
    }
    // Runs only for a frame with more than 254 colours. The strict comparison keeps the lowest
    // entry on a tie, which is the more used colour.
    for (std::size_t i = kept; i < ranked.size(); ++i) {
        int best = kFirstFreeIndex;
        for (int entry = kFirstFreeIndex; entry < kFirstFreeIndex + static_cast<int>(kept); ++entry)
            if (distance(ranked[i].first, palette.entries[static_cast<std::size_t>(entry)]) <
                distance(ranked[i].first, palette.entries[static_cast<std::size_t>(best)]))
                best = entry;
        palette.index[ranked[i].first] = best;
    }
    return palette;
}

ColorMapObject* makeMap(const Palette& palette)
{
    // giflib accepts only a power of two as the number of entries; with no colours passed in, the
    // loop below fills them.
    ColorMapObject* map = GifMakeMapObject(kColours, nullptr);
    if (!map)
        throw std::runtime_error("out of memory for a colour map");
    for (int i = 0; i < kColours; ++i) {
        const QRgb c = palette.entries[static_cast<std::size_t>(i)];
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                      static_cast<GifByteType>(qBlue(c))};
    }
    return map;
}

// giflib's write callback: UserData is the QByteArray given to EGifOpen. Returning the full length
// reports that everything was written.
int appendOutput(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

void check(int result, const char* what)
{
    if (result != GIF_OK)
        throw std::runtime_error(std::string("GIF writer failed: ") + what);
}

void putLoopForever(GifFileType* gif)
{
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0}; // sub-block 1, loop count 0: for ever
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "extension leader");
    check(EGifPutExtensionBlock(gif, sizeof kName, kName), "application name");
    check(EGifPutExtensionBlock(gif, sizeof kLoop, kLoop), "loop count");
    check(EGifPutExtensionTrailer(gif), "extension trailer");
}

void putFrame(GifFileType* gif, const QImage& frame, const Palette& palette, ColorMapObject* localMap)
{
    GraphicsControlBlock control{};
    // Frames have transparent pixels, so each must be wiped before the next is drawn, or its
    // figure would show through.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.UserInputFlag = false;
    // Counted in hundredths of a second, so a frame stays for 30 ms.
    control.DelayTime = 3;
    control.TransparentColor = kTransparentIndex;
    GifByteType block[4];
    const auto blockLength = static_cast<int>(EGifGCBToExtension(&control, block));
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, blockLength, block), "control block");
    check(EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, localMap), "image descriptor");
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width()));
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        // The alpha is forced to 255 in the key just as paletteFor does when counting. The palette
        // must come from this same frame, as at() throws for a colour it lacks.
        for (int x = 0; x < frame.width(); ++x)
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                qAlpha(row[x]) == 0 ? kTransparentIndex : palette.index.at(row[x] | 0xFF000000u));
        check(EGifPutLine(gif, line.data(), frame.width()), "pixels");
    }
}

} // namespace

QByteArray encode(const std::vector<QImage>& frames, QColor transparentColour, int zeroTail)
{
    if (frames.empty())
        throw std::runtime_error("an animation needs frames");
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendOutput, &error);
    if (!gif)
        throw std::runtime_error("GIF writer could not start");
    // Has to come before the screen descriptor, since giflib writes the version header along with
    // it.
    EGifSetGifVersion(gif, true);

    std::vector<ColorMapObject*> maps;
    for (const QImage& frame : frames)
        maps.push_back(makeMap(paletteFor(frame, transparentColour)));
    const QSize size = frames.front().size();
    check(EGifPutScreenDesc(gif, size.width(), size.height(), 8, kBackgroundIndex, maps.front()), "screen");
    putLoopForever(gif);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Rebuilt instead of kept from the loop above; it gives the same entries as maps[i]. The
        // first frame passes no local table and so uses the global one, which is its own.
        const Palette palette = paletteFor(frames[i], transparentColour);
        putFrame(gif, frames[i], palette, i == 0 ? nullptr : maps[i]);
    }
    for (ColorMapObject* map : maps)
        GifFreeMapObject(map);
    // Closing writes the trailer, so the zero bytes can only be added after it.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error("GIF writer could not finish");
    out.append(zeroTail, '\0');
    return out;
}

} // namespace gifwriter
