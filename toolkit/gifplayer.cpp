#include "toolkit/gifplayer.h"

#include "toolkit/image.h"

#include "platform/files.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace toolkit {

TGifPlayer::TGifPlayer(Clock& clock, std::shared_ptr<ReadAhead> readAhead)
    : m_alarm(clock, [this] { advance(); }), m_readAhead(std::move(readAhead))
{
}

int TGifPlayer::effectiveDelay(int delayMs)
{
    if (delayMs <= 0)
        return 100;
    return delayMs < 3 ? 3 : delayMs;
}

TGifPlayer::Frame TGifPlayer::pack(const QImage& picture, int delay)
{
    // The decoder's pictures are premultiplied, ready to draw, with their rows one after another
    // and no padding, so the runs go through the pixels from the first to the last. They are
    // gathered in one buffer kept from frame to frame, then copied at their exact size.
    static thread_local std::vector<quint32> runs;
    runs.clear();
    const auto* p = reinterpret_cast<const quint32*>(picture.constBits());
    const quint32* const end = p + picture.sizeInBytes() / 4;
    while (p < end) {
        const quint32* q = p + 1;
        while (q < end && *q == *p)
            ++q;
        runs.insert(runs.end(), {static_cast<quint32>(q - p), *p});
        p = q;
    }
    return Frame{std::vector<quint32>(runs.begin(), runs.end()), picture.size(), delay};
}

TGifPlayer::ReadAhead::ReadAhead(QString fileName, QByteArray bytes)
    : m_fileName(std::move(fileName)), m_bytes(std::move(bytes)), m_opened(std::make_unique<Opened>())
{
    if (!open(m_bytes, *m_opened))
        m_opened.reset();
}

TGifPlayer::ReadAhead::~ReadAhead() = default;

bool TGifPlayer::ReadAhead::take(const QString& fileName, const QByteArray& bytes, Opened& opened)
{
    if (!m_opened || fileName != m_fileName)
        return false;
    const std::unique_ptr<Opened> held = std::move(m_opened);
    // What the file holds now decides: reading it is cheap, decoding it is not.
    if (std::exchange(m_bytes, QByteArray()) != bytes)
        return false;
    opened = std::move(*held);
    m_taken = true;
    return true;
}

bool TGifPlayer::open(const QByteArray& bytes, Opened& opened)
{
    auto decoder = std::make_unique<TGifDecoder>(bytes);
    if (!decoder->next())
        return false;
    opened.first = pack(decoder->picture(), effectiveDelay(decoder->delay()));
    opened.decoder = std::move(decoder);
    return true;
}

void TGifPlayer::LoadFromFile(const QString& AFileName)
{
    std::string read;
    if (!platform::readRegularFile(AFileName.toStdString(), read))
        return;
    const QByteArray bytes = QByteArray::fromStdString(read);
    Opened opened;
    const bool taken = m_readAhead && m_readAhead->take(AFileName, bytes, opened);
    if (m_readAhead && !m_readAhead->m_opened)
        m_readAhead.reset(); // used, or never held a frame
    if (!taken && !open(bytes, opened))
        return;
    m_frames.clear();
    m_frames.push_back(std::move(opened.first));
    m_decoder = opened.decoder->mayHaveMore() ? std::move(opened.decoder) : nullptr;
    m_fileName = AFileName;
    m_index = 0;
    show();
    if (m_playing)
        m_alarm.start(m_frames[0].delay);
}

void TGifPlayer::Play()
{
    if (m_playing || m_frames.empty())
        return;
    m_playing = true;
    m_alarm.start(m_frames[static_cast<std::size_t>(m_index)].delay);
}

void TGifPlayer::stop()
{
    m_playing = false;
    m_alarm.stop();
    m_index = 0;
}

void TGifPlayer::show()
{
    if (!m_image)
        return;
    const Frame& frame = m_frames[static_cast<std::size_t>(m_index)];
    QImage& picture = m_pictures[m_nextPicture];
    m_nextPicture = 1 - m_nextPicture;
    if (picture.size() != frame.size)
        picture = QImage(frame.size, QImage::Format_ARGB32_Premultiplied);
    // bits() copies the picture first should anyone else still hold it. 32-bit rows follow each
    // other without padding, so the runs fill the picture from its first pixel to its last.
    auto* out = reinterpret_cast<quint32*>(picture.bits());
    const quint32* const end = out + picture.sizeInBytes() / 4;
    for (std::size_t i = 0; i + 1 < frame.runs.size() && out < end; i += 2) {
        const auto n = std::min<qsizetype>(frame.runs[i], end - out);
        std::fill_n(out, n, frame.runs[i + 1]);
        out += n;
    }
    m_image->setBitmap(picture);
}

bool TGifPlayer::decodeNext()
{
    if (!m_decoder)
        return false;
    const bool decoded = m_decoder->next();
    if (decoded)
        m_frames.push_back(pack(m_decoder->picture(), effectiveDelay(m_decoder->delay())));
    if (!decoded || !m_decoder->mayHaveMore())
        m_decoder.reset();
    return decoded;
}

void TGifPlayer::advance()
{
    if (!m_playing || m_frames.empty())
        return;
    const auto next = static_cast<std::size_t>(m_index) + 1;
    m_index = next < m_frames.size() || decodeNext() ? static_cast<int>(next) : 0;
    show();
    m_alarm.start(m_frames[static_cast<std::size_t>(m_index)].delay);
}

} // namespace toolkit
