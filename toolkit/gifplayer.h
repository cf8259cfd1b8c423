#pragma once
#include "toolkit/clock.h"
#include "toolkit/gifdecoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

#include <vector>

namespace toolkit {

class TImage;

// Plays a GIF file in a TImage, looping for ever whatever loop count the file holds.
// `LoadFromFile`, `Play` and `stop` are spelt as the window's design calls them; the rest is ours. Every frame
// is decoded once: the first when the file is loaded, each later one when it is first due, so
// that loading a long animation does not hold up the window. Decoded frames are kept as runs of
// equal premultiplied pixels (a GIF frame is mostly flat colour and transparency), a few kB
// each instead of 160 kB for a 200 x 200 frame; the frame on show is unpacked into one of two
// pictures that take turns, so playing allocates no memory once the first cycle is decoded.
class TGifPlayer {
    struct Opened;

public:
    // One file's first frame decoded ahead of the player that loads it, so that the window's
    // first animation starts without decoding it on the window's thread. It is made on any thread
    // and given to the player, which takes the frame on its first LoadFromFile of that file when
    // the file then holds exactly these bytes; taken or refused, it is used once. Whoever makes it
    // on another thread hands it over through something that orders the two (a future).
    class ReadAhead {
    public:
        // Decodes the first frame of `bytes` now, on the calling thread. The bytes are shared,
        // not copied.
        ReadAhead(QString fileName, QByteArray bytes);
        ~ReadAhead();
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

        // Whether a player showed the frame decoded here instead of decoding the file itself.
        bool taken() const { return m_taken; }

    private:
        friend class TGifPlayer;
        // Gives the frame to `opened` when fileName is this one's and bytes are those decoded.
        bool take(const QString& fileName, const QByteArray& bytes, Opened& opened);

        QString m_fileName;
        QByteArray m_bytes;
        std::unique_ptr<Opened> m_opened; // null once used, or when the bytes hold no frame
        bool m_taken = false;
    };

    // readAhead, when given, is offered to the player's LoadFromFile calls until one uses it.
    explicit TGifPlayer(Clock& clock, std::shared_ptr<ReadAhead> readAhead = nullptr);

    // Binds the player to the image that shows its frames.
    void setImage(TImage* image) { m_image = image; }

    // Replaces the frames by the file's and shows its first frame at once; a playing player goes
    // on with the new frames. A file that cannot be read changes nothing, and so does anything
    // but a regular file (a FIFO, a device), which is never waited on.
    void LoadFromFile(const QString& AFileName);
    // Starts stepping through the frames; does nothing while already playing.
    void Play();
    // Halts and rewinds to the first frame, leaving the frame shown last in the image.
    void stop();

    bool isPlaying() const { return m_playing; }
    // The file whose frames are shown, and how many of them are decoded so far.
    const QString& fileName() const { return m_fileName; }
    int decodedFrames() const { return static_cast<int>(m_frames.size()); }
    int currentFrame() const { return m_index; }

    // How long a frame with the file's delay stays: 0 counts as 100 ms, nothing under 3 ms.
    static int effectiveDelay(int delayMs);

private:
    struct Frame {
        // Pairs of (count, premultiplied ARGB pixel), row after row.
        std::vector<quint32> runs;
        QSize size;
        int delay = 0;
    };
    static Frame pack(const QImage& picture, int delay);
    // A file's bytes with their first frame decoded: from a ReadAhead, or decoded now.
    struct Opened {
        std::unique_ptr<TGifDecoder> decoder;
        Frame first;
    };
    // False when the bytes hold no frame.
    static bool open(const QByteArray& bytes, Opened& opened);
    void show();
    void advance();
    // Decodes the next frame of the file; false once there is none.
    bool decodeNext();

    ClockTimer m_alarm;
    std::shared_ptr<ReadAhead> m_readAhead; // dropped once used
    TImage* m_image = nullptr;
    std::vector<Frame> m_frames;
    // The two pictures the frames on show are unpacked into, in turn: the one the image holds
    // is never written while it holds it.
    QImage m_pictures[2];
    int m_nextPicture = 0;
    std::unique_ptr<TGifDecoder> m_decoder; // the frames not yet decoded; null once all are
    QString m_fileName;
    int m_index = 0;
    bool m_playing = false;
};

} // namespace toolkit
