/*
 * Turns Lottie JSON into pictures with rlottie and plays them by the clock. Data set is parsed
 * only on first need. Start() arms the alarm, and each step() works out the frame from the time
 * elapsed, asks for a repaint and arms the alarm again until the stop frame is reached. Painting
 * renders a frame only when the cached picture holds a different one.
 */
#include "toolkit/animatedimage.h"

#include "toolkit/image.h"
#include "toolkit/paintclip.h"

#include <QPainter>
#include <QPaintDevice>

#include <rlottie.h>

#include <algorithm>
#include <cmath>

namespace toolkit {

TSkAnimatedImage::TSkAnimatedImage(TControl* parent, QString name, Clock& clock)
    : TControl(parent, std::move(name)), m_clock(clock), m_alarm(clock, [this] { step(); })
{
    setHitTest(false);
}

// Defined here, where rlottie::Animation is a complete type, as deleting it through the unique_ptr
// requires.
TSkAnimatedImage::~TSkAnimatedImage() = default;

void TSkAnimatedImage::setData(const QByteArray& json)
{
    m_alarm.stop();
    m_animation = nullptr;
    m_pendingData = json;
    m_frame = 0;
    // Frame 0 of the old data may be in the cache; without this reset it would pass for frame 0 of
    // the new data.
    m_cacheFrame = -1;
    Repaint();
}

void TSkAnimatedImage::prepare() const
{
    if (m_pendingData.isEmpty())
        return;
    const std::string json = m_pendingData.toStdString();
    // Cleared whether or not parsing succeeds, so data that fails is not parsed again at every
    // call.
    m_pendingData.clear();
    // Each control keeps its own model; an empty key keeps the data out of rlottie's shared cache.
    m_animation = rlottie::Animation::loadFromData(json, std::string(), std::string(), false);
}

rlottie::Animation* TSkAnimatedImage::animation() const
{
    prepare();
    return m_animation.get();
}

void TSkAnimatedImage::setStopProgress(double progress)
{
    m_stopProgress = std::clamp(progress, 0.0, 1.0);
}

std::int64_t TSkAnimatedImage::totalFrames() const
{
    return animation() ? static_cast<std::int64_t>(animation()->totalFrame()) : 0;
}

double TSkAnimatedImage::frameRate() const
{
    return animation() ? animation()->frameRate() : 0.0;
}

void TSkAnimatedImage::Start()
{
    // A run still going is ended first, since the returns below would otherwise leave its alarm
    // armed.
    m_alarm.stop();
    m_frame = 0;
    Repaint();
    if (!animation())
        return;
    m_startTime = m_clock.now();
    // With 60 frames, progress 0.5 stops at frame 30; progress 1 gives 60, one past the last,
    // which renderInto() brings back to 59.
    m_stopFrame = std::llround(static_cast<double>(totalFrames()) * m_stopProgress);
    if (m_stopFrame > 0)
        m_alarm.start(static_cast<std::int64_t>(std::ceil(1000.0 / frameRate())));
}

std::int64_t TSkAnimatedImage::frameAt(std::int64_t elapsedMs) const
{
    // The tiny addend keeps a product that rounding left just below a whole number from falling to
    // the frame before.
    return static_cast<std::int64_t>(std::floor(static_cast<double>(elapsedMs) * frameRate() / 1000.0 + 1e-9));
}

void TSkAnimatedImage::step()
{
    // Counting from the start time means a late alarm skips frames instead of slowing the
    // animation.
    const std::int64_t elapsed = m_clock.now() - m_startTime;
    std::int64_t frame = frameAt(elapsed);
    if (frame >= m_stopFrame) {
        if (m_loop && m_stopFrame > 0) {
            m_startTime = m_clock.now();
            frame = 0;
        } else {
            frame = m_stopFrame;
        }
    }
    if (frame != m_frame) {
        m_frame = frame;
        Repaint();
    }
    if (m_frame < m_stopFrame || m_loop) {
        // Wake up when the next frame is due, not on a fixed beat.
        const double next = static_cast<double>(frameAt(m_clock.now() - m_startTime) + 1) * 1000.0 / frameRate();
        // At 30 frames a second, frame 2 is due at 66.67 ms; rounding up to 67 keeps the alarm
        // from firing while frame 1 is still current.
        m_alarm.startAt(m_startTime + static_cast<std::int64_t>(std::ceil(next)));
    }
}

QImage TSkAnimatedImage::renderFrame(std::int64_t frame, QSize pixelSize) const
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    renderInto(image, frame);
    return image;
}

void TSkAnimatedImage::renderInto(QImage& image, std::int64_t frame) const
{
    // Cleared before the checks, so data that did not parse leaves a transparent picture, not
    // uninitialised pixels.
    image.fill(Qt::transparent);
    if (!animation() || image.isNull())
        return;
    // rlottie draws the last frame for anything past it; frame numbers run 0 ... total - 1.
    const auto last = std::max<std::int64_t>(0, totalFrames() - 1);
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(frame, 0, last));
    rlottie::Surface surface(reinterpret_cast<std::uint32_t*>(image.bits()),
                             static_cast<std::size_t>(image.width()), static_cast<std::size_t>(image.height()),
                             static_cast<std::size_t>(image.bytesPerLine()));
    m_animation->renderSync(n, surface);
}

void TSkAnimatedImage::paint(QPainter& painter) const
{
    // The clip test comes before animation(), so a control outside the clip does not cause
    // parsing.
    if ((!m_animation && m_pendingData.isEmpty()) || outsideClip(painter, localRect()) || !animation())
        return;
    std::size_t w = 0, h = 0;
    m_animation->size(w, h);
    const QRectF target = TImage::fitRect(QSizeF(static_cast<qreal>(w), static_cast<qreal>(h)), localRect());
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::lround(target.width() * dpr)),
                       static_cast<int>(std::lround(target.height() * dpr)));
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != dpr) {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, drawImage() takes 150 pixels at ratio 1.5 as 100 units wide, which
        // fills the target.
        m_cache.setDevicePixelRatio(dpr);
        m_cacheFrame = -1;
    }
    // Each new frame is drawn over the last in the same picture: a new picture for every frame
    // would cost a fresh allocation, and the page faults of touching it, 30 to 60 times a second.
    if (m_cacheFrame != m_frame) {
        renderInto(m_cache, m_frame);
        m_cacheFrame = m_frame;
    }
    painter.drawImage(target.topLeft(), m_cache);
}

} // namespace toolkit
