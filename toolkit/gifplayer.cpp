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

namespace {

// Premultiplied frames draw without a conversion on every paint.
QImage decoded(QImageReader& reader)
{
    const QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void TGifPlayer::LoadFromFile(const QString& AFileName)
{
    auto reader = std::make_unique<QImageReader>(AFileName, "gif");
    const QImage first = decoded(*reader);
    if (first.isNull())
        return;
    m_frames.clear();
    m_frames.push_back({first, effectiveDelay(reader->nextImageDelay())});
    m_reader = reader->canRead() ? std::move(reader) : nullptr;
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
    if (m_image)
        m_image->setBitmap(m_frames[static_cast<std::size_t>(m_index)].image);
}

bool TGifPlayer::decodeNext()
{
    if (!m_reader)
        return false;
    const QImage image = decoded(*m_reader);
    if (!image.isNull())
        m_frames.push_back({image, effectiveDelay(m_reader->nextImageDelay())});
    if (image.isNull() || !m_reader->canRead())
        m_reader.reset();
    return !image.isNull();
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
