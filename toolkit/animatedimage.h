#pragma once
#include "toolkit/clock.h"
#include "toolkit/control.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

namespace rlottie {
class Animation;
}

namespace toolkit {

// Plays Lottie data, fitted into its box with the aspect ratio kept. Start() plays once from
// progress 0 to StopProgress at normal speed and holds that frame; with StopProgress 0 it shows
// the first frame at once. Frames are rendered only when shown, at the device pixel ratio.
class TSkAnimatedImage : public TControl {
public:
    TSkAnimatedImage(TControl* parent, QString name, Clock& clock);
    ~TSkAnimatedImage() override;

    // Lottie JSON text; data that does not parse draws nothing. It is parsed when first needed
    // (started, drawn or asked about) or by prepare(), so an animation not seen at first costs
    // nothing before the window shows.
    void setData(const QByteArray& json);
    void prepare() const override;
    bool hasAnimation() const { return animation() != nullptr; }
    bool Loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    double StopProgress() const { return m_stopProgress; }
    // Limited to 0 ... 1; takes effect at the next Start.
    void setStopProgress(double progress);
    void Start();

    bool isRunning() const { return m_alarm.isActive(); }
    // The frame of the animation shown now.
    std::int64_t currentFrame() const { return m_frame; }
    std::int64_t totalFrames() const;
    double frameRate() const;
    // Renders frame `frame` at the given pixel size (transparent where nothing is drawn).
    QImage renderFrame(std::int64_t frame, QSize pixelSize) const;

protected:
    void paint(QPainter& painter) const override;

private:
    // Renders frame `frame` into an existing picture, which is cleared first.
    void renderInto(QImage& image, std::int64_t frame) const;
    void step();
    std::int64_t frameAt(std::int64_t elapsedMs) const;
    rlottie::Animation* animation() const;

    Clock& m_clock;
    ClockTimer m_alarm;
    mutable std::unique_ptr<rlottie::Animation> m_animation;
    mutable QByteArray m_pendingData; // set, not parsed yet
    bool m_loop = false;
    double m_stopProgress = 1.0;
    std::int64_t m_startTime = 0;
    std::int64_t m_stopFrame = 0;
    std::int64_t m_frame = 0;
    // The picture on show: redrawn in place when the frame changes, made anew only when the
    // pixel size does.
    mutable QImage m_cache;
    mutable std::int64_t m_cacheFrame = -1;
};

} // namespace toolkit
