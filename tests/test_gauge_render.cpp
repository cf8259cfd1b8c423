// The two Lottie animations as rlottie draws them: where the gauge's needle rests for each stop
// progress of the Status verdict, and the still last picture of the completion animation.
#include "assets/assets.h"

#include <QImage>

#include <rlottie.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The key names the parsed model in rlottie's cache, so tests that load the same key can share one
// model. A null pointer comes back when the JSON can't be parsed, so the callers assert on the
// result before they use it.
std::unique_ptr<rlottie::Animation> load(const QByteArray& json, const char* key)
{
    return rlottie::Animation::loadFromData(json.toStdString(), key);
}

// rlottie scales the composition to the square and writes premultiplied pixels straight into the
// image's own memory, so the surface must have the image's size and line length. The result is
// converted to straight alpha, so the colour checks see a shape's own colour even where it is half
// transparent.
QImage render(rlottie::Animation& animation, std::size_t frame, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(size),
                             static_cast<size_t>(size), static_cast<size_t>(image.bytesPerLine()));
    animation.renderSync(frame, surface);
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool isRed(QRgb c)
{
    // A full red half blended into the black dial has about 128 of red and fails, so soft edges
    // don't count. The orange of the tick marks fails on green, 166 against the limit of 60.
    return qAlpha(c) > 200 && qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 80;
}

// The needle's direction in degrees clockwise from straight up, from the red pixels between the
// hub and the tick marks, seen from the hub's centre (257.4, 307.4) of the 512 x 512 picture.
double needleAngle(const QImage& image)
{
    const double hubX = 257.4, hubY = 307.4;
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x + 0.5 - hubX, dy = y + 0.5 - hubY;
            const double r = std::hypot(dx, dy);
            if (r < 40 || r > 105 || !isRed(image.pixel(x, y)))
                continue;
            sumX += dx;
            sumY += dy;
            ++count;
        }
    // With too few red pixels there is no needle to measure. NAN makes EXPECT_NEAR fail, since no
    // comparison with it holds.
    if (count < 100)
        return NAN;
    // The summed offsets point along the needle and need no division by the count, as atan2 uses
    // their ratio and signs alone. y grows downwards, so it is negated, and the arguments are
    // swapped to make up the zero and clockwise positive: sums of (10, 0) give 90 degrees, (0,
    // -10) give 0.
    return std::atan2(sumX, -sumY) * 180.0 / kPi;
}

TEST(GaugeAnimation, EachStopProgressRestsOnItsAngle)
{
    auto gauge = load(assets::gaugeLottie(), "gauge");
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->totalFrame(), 180u);
    EXPECT_EQ(gauge->frameRate(), 60.0);
    struct Stop {
        double progress;
        double angle;
    };
    // From 0 to 0.3 the angles lie on one line, 3.5 degrees a frame: progress 0.2 is frame 36, and
    // -105 + 36 * 3.5 = 21. At 0.4 the needle has left that line, which would put it at 147.
    for (const Stop& stop : {Stop{0, -105}, Stop{0.15, -10.5}, Stop{0.2, 21}, Stop{0.25, 52.5}, Stop{0.3, 84},
                             Stop{0.4, 103}}) {
        // Rounded, not cut, since a product such as 180 * 0.15 may land just under 27 in floating
        // point and would then pick the frame before.
        const auto frame = static_cast<std::size_t>(std::lround(180 * stop.progress));
        // The tolerance of 2 degrees is less than the 3.5 of one frame in the sweep, so a frame
        // too early or too late fails there.
        EXPECT_NEAR(needleAngle(render(*gauge, frame, 512)), stop.angle, 2.0) << "progress " << stop.progress;
    }
    // The quiver at the red end, and the way back at the end of the clip.
    EXPECT_NEAR(needleAngle(render(*gauge, 60, 512)), 105, 2.0);
    EXPECT_NEAR(needleAngle(render(*gauge, 65, 512)), 100, 2.0);
    EXPECT_NEAR(needleAngle(render(*gauge, 179, 512)), -101.5, 2.0);
}

TEST(GaugeAnimation, TickMarksRunFromGreenThroughYellowAndOrangeToRed)
{
    auto gauge = load(assets::gaugeLottie(), "gauge");
    ASSERT_TRUE(gauge);
    const QImage dial = render(*gauge, 0, 512);
    const QRgb green = qRgb(0x7E, 0xD3, 0x21), yellow = qRgb(0xF8, 0xE7, 0x1C), orange = qRgb(0xF5, 0xA6, 0x23),
               red = qRgb(0xFF, 0x00, 0x1F);
    const QRgb expected[13] = {green, green, green, green, green, green, yellow, yellow, yellow, orange, orange, red, red};
    for (int i = 0; i < 13; ++i) {
        const double a = (-120.0 + 20.0 * i) * kPi / 180.0;
        // The marks lie on a circle of radius 161 around (257.4, 259.6), a centre higher than the
        // needle's hub. Mark 6 is at angle 0 and is read at (257, 98).
        const int x = static_cast<int>(257.4 + 161 * std::sin(a)), y = static_cast<int>(259.6 - 161 * std::cos(a));
        const QRgb seen = dial.pixel(x, y);
        SCOPED_TRACE(i);
        EXPECT_NEAR(qRed(seen), qRed(expected[i]), 3);
        EXPECT_NEAR(qGreen(seen), qGreen(expected[i]), 3);
        EXPECT_NEAR(qBlue(seen), qBlue(expected[i]), 3);
    }
    EXPECT_EQ(dial.pixel(257, 150), qRgb(0, 0, 0)) << "the black dial between the marks and the hub";
    EXPECT_EQ(qAlpha(dial.pixel(5, 5)), 0);
}

TEST(CompleteAnimation, EndsStillOnACentredGreenDiscWithAWhiteCheckMark)
{
    auto complete = load(assets::completeLottie(), "complete");
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->totalFrame(), 180u);
    const int size = 480; // a quarter of the 1920 composition
    const QImage last = render(*complete, 179, size);
    EXPECT_EQ(render(*complete, 140, size), last) << "still from frame 140";

    double gx = 0, gy = 0, wx = 0, wy = 0;
    int green = 0, white = 0, other = 0;
    QRect whiteBox;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = last.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            // The two colour tests can't both hold: channels above 230 are at most 24 apart, while
            // green needs a lead of more than 80.
            if (qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230) {
                ++white;
                wx += x;
                wy += y;
                whiteBox |= QRect(x, y, 1, 1);
            } else if (qGreen(c) > qRed(c) + 80 && qGreen(c) > qBlue(c) + 80) {
                ++green;
                gx += x;
                gy += y;
            } else if (qAlpha(c) == 255) {
                ++other;
            }
        }
    // The disc (white included, it lies on it): radius 346.7 at (947, 982), a quarter of that here.
    const double area = green + white;
    // Green and white sums are joined so that the check mark leaves no hole that would pull the
    // centre aside. The half turns the mean of pixel numbers into a position in the picture.
    const double cx = (gx + wx) / area + 0.5, cy = (gy + wy) / area + 0.5;
    EXPECT_NEAR(std::sqrt(area / kPi), 346.7 / 4, 1.5);
    EXPECT_NEAR(cx, 947.0 / 4, 1.5);
    EXPECT_NEAR(cy, 982.0 / 4, 1.5);
    EXPECT_NEAR(cx, size / 2.0, size * 0.02) << "near the middle of the picture";
    EXPECT_NEAR(cy, size / 2.0, size * 0.03);
    // The check mark: a good share of the disc, centred on it, well inside it.
    EXPECT_GT(white, area * 0.04);
    EXPECT_NEAR(whiteBox.center().x() + 0.5, cx, 346.7 / 4 * 0.15);
    EXPECT_NEAR(whiteBox.center().y() + 0.5, cy, 346.7 / 4 * 0.15);
    EXPECT_LT(std::hypot(whiteBox.left() - cx, whiteBox.top() - cy), 346.7 / 4);
    EXPECT_LT(std::hypot(whiteBox.right() - cx, whiteBox.bottom() - cy), 346.7 / 4);
    // Nothing else: only the blend pixels at the edges.
    EXPECT_LT(other, 2 * kPi * 346.7 / 4 + 200);
}

TEST(CompleteAnimation, StartsEmptyAndPlaysTheGlowOnlyInsideTheDisc)
{
    auto complete = load(assets::completeLottie(), "complete");
    ASSERT_TRUE(complete);
    const int size = 480;
    const QImage first = render(*complete, 0, size);
    EXPECT_TRUE(std::all_of(reinterpret_cast<const QRgb*>(first.constBits()),
                            reinterpret_cast<const QRgb*>(first.constBits()) + size * size,
                            [](QRgb c) { return qAlpha(c) == 0; }))
        << "every layer fades in from nothing";

    // Mid-sweep, the glow lightens part of the disc, and nothing outside the disc changes.
    const QImage glowing = render(*complete, 118, size);
    const QImage still = render(*complete, 179, size);
    int lighter = 0, outside = 0;
    const double cx = 947.0 / 4, cy = 982.0 / 4, r = 346.7 / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb a = glowing.pixel(x, y), b = still.pixel(x, y);
            if (a == b)
                continue;
            // Two pixels of slack keep the disc's blended rim from counting as outside.
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > r + 2)
                ++outside;
            else if (qRed(a) > qRed(b) + 10)
                ++lighter;
        }
    EXPECT_GT(lighter, 500);
    EXPECT_EQ(outside, 0);
}

// The confetti: red and yellow pieces (the disc is green, the check white).
int confettiPixels(const QImage& image, QRgb colour, QImage* mask = nullptr)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Straight alpha keeps the colour of a fading piece, so it still counts down to an
            // alpha of 41. The margin in each channel takes in slightly blended edges.
            const bool match = qAlpha(c) > 40 && std::abs(qRed(c) - qRed(colour)) < 30 &&
                               std::abs(qGreen(c) - qGreen(colour)) < 30 && std::abs(qBlue(c) - qBlue(colour)) < 30;
            if (match) {
                ++n;
                // On a Format_Mono mask the value is a bit, not a colour. The mask must have the
                // image's size and be cleared by the caller, since bits are set here and not
                // reset.
                if (mask)
                    mask->setPixel(x, y, 1);
            }
        }
    return n;
}

TEST(CompleteAnimation, ConfettiBurstWhenTheDiscPopsAndKeepFlyingUntilTheyFade)
{
    auto complete = load(assets::completeLottie(), "complete");
    ASSERT_TRUE(complete);
    const int size = 480;
    const QRgb red = qRgb(0xDE, 0x3F, 0x3F), yellow = qRgb(0xFA, 0xC0, 0x33);
    for (int frame : {12, 20, 26}) {
        const QImage early = render(*complete, static_cast<std::size_t>(frame), size);
        EXPECT_EQ(confettiPixels(early, red) + confettiPixels(early, yellow), 0) << "no confetti before the pop, frame " << frame;
    }
    EXPECT_GT(confettiPixels(render(*complete, 40, size), red), 100) << "the burst is out";

    // Between frames 66 and 74 every yellow piece is still visible and has moved off its place.
    QImage before(size, size, QImage::Format_Mono), after(size, size, QImage::Format_Mono);
    before.fill(0);
    after.fill(0);
    const int seenBefore = confettiPixels(render(*complete, 66, size), yellow, &before);
    const int seenAfter = confettiPixels(render(*complete, 74, size), yellow, &after);
    // Without these minimums an empty first mask would give an overlap of 0 and pass the last
    // check.
    ASSERT_GT(seenBefore, 50);
    ASSERT_GT(seenAfter, 50);
    int overlap = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            overlap += before.pixelIndex(x, y) & after.pixelIndex(x, y);
    EXPECT_LT(overlap, seenAfter / 4) << "the pieces drift and fall after the burst";
}

} // namespace
