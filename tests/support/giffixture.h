#pragma once
// Writes tiny GIF files for the player's tests: 1 x 1 frames, each of one colour and delay, so
// the frame on show can be told by the colour of a single pixel.
#include <QByteArray>
#include <QFile>
#include <QRgb>
#include <QString>

#include <vector>

namespace fixtures {

struct GifFrame {
    QRgb colour;
    int delayHundredths;
};

inline QByteArray gifBytes(const std::vector<GifFrame>& frames)
{
    QByteArray b("GIF89a");
    const auto u16 = [&b](int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    u16(1);
    u16(1);
    b.append(char(0x00)); // no global table
    b.append(char(0));
    b.append(char(0));
    for (const GifFrame& f : frames) {
        b.append("\x21\xF9\x04\x00", 4); // graphic control: no disposal, no transparency
        u16(f.delayHundredths);
        b.append(char(0));
        b.append(char(0));
        b.append(char(0x2C));
        u16(0);
        u16(0);
        u16(1);
        u16(1);
        b.append(char(0x80)); // local table of 2 entries
        b.append(char(qRed(f.colour)));
        b.append(char(qGreen(f.colour)));
        b.append(char(qBlue(f.colour)));
        b.append(3, char(0));
        // LZW, minimum code size 2: clear (4), index 0, end (5) in 3-bit codes.
        b.append(char(2));
        b.append(char(2));
        b.append(char(0x44));
        b.append(char(0x01));
        b.append(char(0));
    }
    b.append(char(0x3B));
    return b;
}

inline void writeGif(const QString& path, const std::vector<GifFrame>& frames)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(gifBytes(frames));
}

} // namespace fixtures
