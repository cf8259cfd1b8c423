#include "toolkit/gifplayer.h"

#include "toolkit/image.h"

#include <QFile>

#include <algorithm>

namespace toolkit {

TGifPlayer::TGifPlayer(Clock& clock) : m_alarm(clock, [this] { advance(); }) {}

int TGifPlayer::effectiveDelay(int delayMs)
{
    if (delayMs <= 0)
        return 100;
    return delayMs < 3 ? 3 : delayMs;
}

TGifPlayer::Frame TGifPlayer::pack(const QImage& decoded, int delay)
{
    // The reader gives 32-bit frames; anything else goes through Qt's own conversion first.
    QImage converted;
    const QImage* image = &decoded;
    QImage::Format format = decoded.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_RGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        converted = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image = &converted;
        format = converted.format();
    }
    // Premultiplied frames draw without a conversion on every paint; RGB32 is opaque.
    const auto premultiplied = [format](QRgb p) -> QRgb {
        if (format == QImage::Format_RGB32)
            return p | 0xFF000000u;
        if (format == QImage::Format_ARGB32)
            return qAlpha(p) == 255 ? p : qAlpha(p) == 0 ? 0 : qPremultiply(p);
        return p;
    };
    // Runs are gathered in one buffer kept from frame to frame, then copied at their exact size.
    // Equal stored pixels make equal premultiplied ones, so each run is converted once.
    static thread_local std::vector<quint32> runs;
    runs.clear();
    for (int y = 0; y < image->height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        const QRgb* const end = p + image->width();
        while (p < end) {
            const QRgb* q = p + 1;
            while (q < end && *q == *p)
                ++q;
            const auto count = static_cast<quint32>(q - p);
            const QRgb pixel = premultiplied(*p);
            if (!runs.empty() && runs.back() == pixel)
                runs[runs.size() - 2] += count; // the run goes on from the row before
            else
                runs.insert(runs.end(), {count, pixel});
            p = q;
        }
    }
    return Frame{std::vector<quint32>(runs.begin(), runs.end()), image->size(), delay};
}

void TGifPlayer::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto decoder = std::make_unique<TGifDecoder>(file.readAll());
    if (!decoder->next())
        return;
    m_frames.clear();
    m_frames.push_back(pack(decoder->picture(), effectiveDelay(decoder->delay())));
    m_decoder = decoder->mayHaveMore() ? std::move(decoder) : nullptr;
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
