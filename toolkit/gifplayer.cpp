#include "toolkit/gifplayer.h"

#include "toolkit/image.h"

#include <QImageReader>

namespace toolkit {

TGifPlayer::TGifPlayer(Clock& clock) : m_alarm(clock, [this] { advance(); }) {}

int TGifPlayer::effectiveDelay(int delayMs)
{
    if (delayMs <= 0)
        return 100;
    return delayMs < 3 ? 3 : delayMs;
}

void TGifPlayer::LoadFromFile(const QString& AFileName)
{
    QImageReader reader(AFileName, "gif");
    std::vector<Frame> frames;
    for (;;) {
        QImage image = reader.read();
        if (image.isNull())
            break;
        // Premultiplied frames draw without a conversion on every paint.
        frames.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          effectiveDelay(reader.nextImageDelay())});
        if (!reader.canRead())
            break;
    }
    if (frames.empty())
        return;
    m_frames = std::move(frames);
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
    if (m_image)
        m_image->setBitmap(m_frames[static_cast<std::size_t>(m_index)].image);
}

void TGifPlayer::advance()
{
    if (!m_playing || m_frames.empty())
        return;
    m_index = (m_index + 1) % frameCount();
    show();
    m_alarm.start(m_frames[static_cast<std::size_t>(m_index)].delay);
}

} // namespace toolkit
