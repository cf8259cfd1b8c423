#pragma once
#include <QByteArray>
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolkit {

// Decodes the frames of a GIF file one after another. Each frame is laid onto the picture the
// frames before it left, as their disposal methods say, and the whole picture (the file's
// logical screen) is kept in premultiplied ARGB, ready to be drawn. The frames come out as Qt's
// own GIF reader composes them; the decoder is ours because the player decodes every frame of
// its animations once, and a table-driven decoder does that several times faster than Qt's.
// Data that breaks off ends the frames: what was decoded of a frame cut short is kept.
class TGifDecoder {
public:
    explicit TGifDecoder(QByteArray data);

    // Whether the data starts like a GIF file with a picture of a sensible size.
    bool isValid() const { return m_valid; }
    // Decodes the next frame; false once there is none (the end of the file, or data that
    // cannot be read on).
    bool next();
    // Whether the data may hold another frame after the one decoded last.
    bool mayHaveMore() const;

    // The picture after the frame decoded last. It shares the decoder's memory, so it changes
    // with the next frame: copy it (or draw it) before then.
    QImage picture() const;
    // How long the frame decoded last stays, in milliseconds (under 20 ms counts as 100 ms).
    int delay() const { return m_delay; }

private:
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    };
    struct Control { // the graphic control block that applies to the next frame
        int disposal = 0;
        int transparent = -1;
        int delay = 100;
    };

    bool readScreen();
    bool readFrame(const Rect& rect, std::uint8_t flags);
    // Gathers the frame's data sub-blocks into m_packed; false where the data breaks off.
    bool gatherBlocks();
    // Decodes m_packed into m_indices; returns how many pixels it produced.
    std::size_t decodeLzw(int minimumCodeSize, std::size_t pixels);
    void compose(const Rect& rect, bool interlaced, std::size_t decoded, const std::array<quint32, 256>& palette,
                 int transparent);
    void disposePrevious();
    void fill(const Rect& rect, quint32 colour);
    Rect clipped(const Rect& rect) const;
    bool skipBlocks();
    // The byte at `at`, or -1 past the end of the data.
    int byteAt(std::size_t at) const
    {
        return at < static_cast<std::size_t>(m_data.size()) ? static_cast<std::uint8_t>(m_data[static_cast<qsizetype>(at)])
                                                              : -1;
    }
    // The little-endian 16-bit number at `at` (the data's length is checked by the caller).
    int u16(std::size_t at) const { return byteAt(at) | byteAt(at + 1) << 8; }
    void readPalette(std::array<quint32, 256>& palette, int entries);

    QByteArray m_data;
    std::size_t m_at = 0; // the next byte to read
    bool m_valid = false;
    bool m_ended = false;
    int m_width = 0, m_height = 0;
    std::array<quint32, 256> m_global{};
    bool m_hasGlobal = false;
    int m_background = 0;
    std::vector<quint32> m_picture;
    int m_frames = 0;
    int m_delay = 100;
    Control m_control;
    // What the frame decoded last asks to be done with its area before the next one is laid.
    Control m_previous;
    Rect m_previousRect;
    std::vector<quint32> m_saved; // the area under that frame, where it is to be restored
    std::vector<std::uint8_t> m_packed;
    std::vector<std::uint8_t> m_indices;
    // Where each code's string starts in m_indices, and how long it is.
    std::array<std::uint32_t, 4096> m_start{};
    std::array<std::uint16_t, 4096> m_length{};
};

} // namespace toolkit
