#include "toolkit/gifdecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace toolkit {

namespace {

// Pictures larger than this (64 MB of pixels) are taken for damaged data, not decoded.
constexpr qint64 kMaxPixels = qint64(1) << 24;
constexpr int kMaxCodes = 4096; // codes are at most 12 bits wide

// The row of the picture that the n-th row of an interlaced frame of `height` rows fills:
// every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd from 1.
int interlacedRow(int n, int height)
{
    const int pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
    if (n < pass1)
        return n * 8;
    n -= pass1;
    if (n < pass2)
        return 4 + n * 8;
    n -= pass2;
    if (n < pass3)
        return 2 + n * 4;
    return 1 + (n - pass3) * 2;
}

} // namespace

TGifDecoder::TGifDecoder(QByteArray data) : m_data(std::move(data))
{
    m_valid = readScreen();
    m_ended = !m_valid;
}

bool TGifDecoder::readScreen()
{
    if (m_data.size() < 13 || !m_data.startsWith("GIF8"))
        return false;
    m_width = u16(6);
    m_height = u16(8);
    const int flags = byteAt(10);
    m_background = byteAt(11);
    m_at = 13;
    if (flags & 0x80) {
        const int entries = 2 << (flags & 7);
        if (m_at + static_cast<std::size_t>(3 * entries) > static_cast<std::size_t>(m_data.size()))
            return false;
        readPalette(m_global, entries);
        m_hasGlobal = true;
    }
    return true;
}

void TGifDecoder::readPalette(std::array<quint32, 256>& palette, int entries)
{
    palette.fill(0); // indices past the table draw nothing
    for (int i = 0; i < entries; ++i, m_at += 3)
        palette[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<quint32>(byteAt(m_at)) << 16 |
                                               static_cast<quint32>(byteAt(m_at + 1)) << 8 |
                                               static_cast<quint32>(byteAt(m_at + 2));
}

bool TGifDecoder::mayHaveMore() const
{
    const int b = byteAt(m_at);
    return !m_ended && (b == 0x21 || b == 0x2C);
}

QImage TGifDecoder::picture() const
{
    if (m_picture.empty())
        return {};
    return QImage(reinterpret_cast<const uchar*>(m_picture.data()), m_width, m_height, m_width * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

bool TGifDecoder::next()
{
    while (!m_ended) {
        const int introducer = byteAt(m_at++);
        if (introducer == 0x21) {
            const int label = byteAt(m_at++);
            const int size = byteAt(m_at);
            if (label == 0xF9 && size >= 4 && m_at + 5 <= static_cast<std::size_t>(m_data.size())) {
                const int packed = byteAt(m_at + 1);
                const int hundredths = u16(m_at + 2);
                m_control.disposal = (packed >> 2) & 7;
                m_control.transparent = (packed & 1) ? byteAt(m_at + 4) : -1;
                // As Qt and the browsers have it: delays under 2/100 s play at 1/10 s.
                m_control.delay = (hundredths < 2 ? 10 : hundredths) * 10;
            }
            if (label < 0 || !skipBlocks())
                m_ended = true;
        } else if (introducer == 0x2C) {
            if (m_at + 9 > static_cast<std::size_t>(m_data.size())) {
                m_ended = true;
                break;
            }
            const Rect rect{u16(m_at), u16(m_at + 2), u16(m_at + 4), u16(m_at + 6)};
            const auto flags = static_cast<std::uint8_t>(byteAt(m_at + 8));
            m_at += 9;
            return readFrame(rect, flags);
        } else {
            m_ended = true; // the trailer, the end of the data, or data that makes no sense
        }
    }
    return false;
}

bool TGifDecoder::readFrame(const Rect& rect, std::uint8_t flags)
{
    if (qint64(rect.width) * rect.height > kMaxPixels) {
        m_ended = true; // a frame too large to be believed
        return false;
    }
    if (m_picture.empty()) {
        // A screen of no size, or one far larger than its first frame, is taken from that frame.
        if (m_width == 0 || m_width / 10 > std::max(rect.width, 16384))
            m_width = rect.left + rect.width;
        if (m_height == 0 || m_height / 10 > std::max(rect.height, 16384))
            m_height = rect.top + rect.height;
        if (m_width <= 0 || m_height <= 0 || qint64(m_width) * m_height > kMaxPixels) {
            m_ended = true;
            return false;
        }
        m_picture.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    }
    std::array<quint32, 256> palette = m_global;
    if (!m_hasGlobal)
        palette.fill(0);
    if (flags & 0x80) {
        const int entries = 2 << (flags & 7);
        if (m_at + static_cast<std::size_t>(3 * entries) > static_cast<std::size_t>(m_data.size())) {
            m_ended = true;
            return false;
        }
        readPalette(palette, entries);
    }
    const int transparent = m_control.transparent;
    if (transparent >= 0)
        palette[static_cast<std::size_t>(transparent)] = 0;
    const int minimumCodeSize = byteAt(m_at++);
    if (minimumCodeSize < 1 || minimumCodeSize > 11) {
        m_ended = true;
        return false;
    }
    if (!gatherBlocks())
        m_ended = true; // what there is of this frame is still shown

    const std::size_t pixels = static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
    m_indices.resize(pixels);
    const std::size_t decoded = decodeLzw(minimumCodeSize, pixels);

    const Rect area = clipped(rect);
    // Where the frame before is cleared to transparent and this one, decoded whole, covers the
    // same area, its pixels are simply written over the old ones: its transparent colour is
    // the cleared one. This is the usual case of an animation of whole frames.
    const Rect previous = clipped(m_previousRect);
    const bool replaces = m_frames > 0 && m_previous.disposal == 2 && m_previous.transparent >= 0 &&
                          decoded == pixels && m_control.disposal != 3 && previous.left == area.left &&
                          previous.top == area.top && previous.width == area.width && previous.height == area.height;
    bool blank = replaces || m_frames == 0;
    if (!replaces)
        disposePrevious();
    if (m_frames == 0 && transparent < 0 && m_hasGlobal &&
        (rect.left > 0 || rect.top > 0 || rect.width < m_width || rect.height < m_height)) {
        fill({0, 0, m_width, m_height}, palette[static_cast<std::size_t>(m_background)]);
        blank = false;
    }
    if (m_control.disposal == 3) { // keep what lies under the frame, to be put back after it
        m_saved.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
        for (int y = 0; y < area.height; ++y)
            std::memcpy(&m_saved[static_cast<std::size_t>(y * area.width)],
                        &m_picture[static_cast<std::size_t>((area.top + y) * m_width + area.left)],
                        static_cast<std::size_t>(area.width) * 4);
    }
    // Transparent pixels leave what is under them; over transparency (or with no transparent
    // colour) every pixel can be written as it comes.
    compose(rect, (flags & 0x40) != 0, decoded, palette, blank ? -1 : transparent);

    m_previous = m_control;
    m_previousRect = rect;
    m_delay = m_control.delay;
    m_control = Control{0, -1, m_control.delay};
    ++m_frames;
    return true;
}

bool TGifDecoder::skipBlocks()
{
    for (;;) {
        const int size = byteAt(m_at++);
        if (size <= 0)
            return size == 0;
        m_at += static_cast<std::size_t>(size);
        if (m_at > static_cast<std::size_t>(m_data.size()))
            return false;
    }
}

bool TGifDecoder::gatherBlocks()
{
    m_packed.clear();
    const auto end = static_cast<std::size_t>(m_data.size());
    for (;;) {
        const int size = byteAt(m_at++);
        if (size <= 0)
            return size == 0;
        const std::size_t take = std::min(static_cast<std::size_t>(size), end - std::min(m_at, end));
        const auto* from = reinterpret_cast<const std::uint8_t*>(m_data.constData()) + m_at;
        m_packed.insert(m_packed.end(), from, from + take);
        m_at += static_cast<std::size_t>(size);
        if (take < static_cast<std::size_t>(size))
            return false;
    }
}

std::size_t TGifDecoder::decodeLzw(int minimumCodeSize, std::size_t pixels)
{
    // Past the literals, a code stands for the string of the code read before it plus the index
    // that followed that string, so its string already stands in the output, in one piece: the
    // table keeps where it starts and how long it is, and the string is copied from there.
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    std::uint8_t* const out = m_indices.data();
    std::size_t written = 0;
    const auto output = [&](int code) {
        if (code < clear) {
            out[written++] = static_cast<std::uint8_t>(code);
            return;
        }
        const auto c = static_cast<std::size_t>(code);
        const std::size_t from = m_start[c];
        const std::size_t count = std::min<std::size_t>(m_length[c], pixels - written);
        if (from + count <= written) {
            std::memcpy(out + written, out + from, count);
        } else { // the code being defined: its last index is its first, written just before
            for (std::size_t i = 0; i < count; ++i)
                out[written + i] = out[from + i];
        }
        written += count;
    };

    int codeSize = minimumCodeSize + 1;
    int nextCode = end + 1;
    int previous = -1;
    std::size_t previousAt = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t at = 0;
    const std::size_t size = m_packed.size();
    while (written < pixels) {
        while (bitCount < codeSize) {
            if (at >= size)
                return written;
            bits |= static_cast<std::uint32_t>(m_packed[at++]) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            nextCode = end + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (code > end && (previous < 0 || code > nextCode || (code == nextCode && nextCode >= kMaxCodes)))
            break; // a code not defined yet: damaged data
        const std::size_t here = written;
        if (previous >= 0 && nextCode < kMaxCodes) {
            // The new code: the previous string and the first index of this one.
            const auto n = static_cast<std::size_t>(nextCode++);
            m_start[n] = static_cast<std::uint32_t>(previousAt);
            m_length[n] = static_cast<std::uint16_t>((previous < clear ? 1 : m_length[static_cast<std::size_t>(previous)]) + 1);
        }
        output(code);
        previous = code;
        previousAt = here;
        if (nextCode == (1 << codeSize) && codeSize < 12)
            ++codeSize;
    }
    return written;
}

void TGifDecoder::compose(const Rect& rect, bool interlaced, std::size_t decoded,
                          const std::array<quint32, 256>& palette, int transparent)
{
    const int width = std::min(rect.width, m_width - std::min(rect.left, m_width));
    if (width <= 0)
        return;
    for (int row = 0; row < rect.height; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(rect.width);
        if (start >= decoded)
            break;
        const int y = rect.top + (interlaced ? interlacedRow(row, rect.height) : row);
        if (y >= m_height)
            continue;
        const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(width), decoded - start));
        const std::uint8_t* index = &m_indices[start];
        quint32* line = &m_picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                   static_cast<std::size_t>(rect.left)];
        if (transparent < 0) {
            for (int x = 0; x < count; ++x)
                line[x] = palette[index[x]];
        } else {
            for (int x = 0; x < count; ++x)
                if (index[x] != transparent)
                    line[x] = palette[index[x]];
        }
    }
}

TGifDecoder::Rect TGifDecoder::clipped(const Rect& rect) const
{
    const int left = std::min(rect.left, m_width), top = std::min(rect.top, m_height);
    const Rect area{left, top, std::min(rect.left + rect.width, m_width) - left,
                    std::min(rect.top + rect.height, m_height) - top};
    // A frame wholly outside the picture (or of no size) covers nothing: no rows to fill, save
    // or restore, and no corner one past the picture's last pixel.
    if (area.width <= 0 || area.height <= 0)
        return {};
    return area;
}

void TGifDecoder::fill(const Rect& rect, quint32 colour)
{
    const Rect area = clipped(rect);
    for (int y = 0; y < area.height; ++y)
        std::fill_n(&m_picture[static_cast<std::size_t>((area.top + y) * m_width + area.left)], area.width, colour);
}

void TGifDecoder::disposePrevious()
{
    if (m_frames == 0)
        return;
    const Rect area = clipped(m_previousRect);
    if (m_previous.disposal == 2) {
        // Back to the background: transparent where the frame had a transparent colour.
        const quint32 background = m_previous.transparent >= 0 ? 0
                                   : m_hasGlobal               ? m_global[static_cast<std::size_t>(m_background)]
                                                               : m_picture[0];
        fill(area, background);
    } else if (m_previous.disposal == 3 &&
               m_saved.size() == static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height)) {
        for (int y = 0; y < area.height; ++y)
            std::memcpy(&m_picture[static_cast<std::size_t>((area.top + y) * m_width + area.left)],
                        &m_saved[static_cast<std::size_t>(y * area.width)], static_cast<std::size_t>(area.width) * 4);
    }
}

} // namespace toolkit
