/*
 * Draws flat shapes on an enlarged bitmap and reduces it to picture pixels by counting covered
 * samples. Fills and clears both go through paint into fine_, which keeps what earlier calls drew,
 * so a later call wins where shapes overlap. Both image builders read fine_ through resolve, which
 * tallies one block of factor by factor samples per pixel; they differ only in how a tally becomes
 * a colour. Neither changes fine_, so drawing can go on afterwards.
 */
#include "canvas.h"

#include <QPainter>

Canvas::Canvas(QSize size, int factor)
    : size_(size), factor_(factor), fine_(size * factor, QImage::Format_ARGB32_Premultiplied)
{
    // A new QImage has undefined contents, and tally would count leftover alpha as coverage.
    fine_.fill(Qt::transparent);
}

void Canvas::fill(const QPainterPath& path, QColor color)
{
    paint(path, color, false);
}

void Canvas::clear(const QPainterPath& path)
{
    paint(path, Qt::transparent, true);
}

void Canvas::paint(const QPainterPath& path, QColor color, bool clearing)
{
    QPainter p(&fine_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(factor_, factor_);
    if (clearing)
        p.setCompositionMode(QPainter::CompositionMode_Clear);
    // Full alpha keeps each sample either opaque or empty, so premultiplied and straight values
    // agree and tally can add them as they are.
    color.setAlpha(255);
    p.fillPath(path, clearing ? QColor(Qt::transparent) : color);
}

namespace {

struct Tally {
    int covered = 0;
    int red = 0, green = 0, blue = 0;
};

Tally tally(const QImage& fine, int x, int y, int factor)
{
    Tally t;
    for (int sy = 0; sy < factor; ++sy) {
        const auto* row = reinterpret_cast<const QRgb*>(fine.constScanLine(y * factor + sy)) + x * factor;
        for (int sx = 0; sx < factor; ++sx) {
            const QRgb c = row[sx];
            if (qAlpha(c) == 0)
                continue;
            ++t.covered;
            t.red += qRed(c);
            t.green += qGreen(c);
            t.blue += qBlue(c);
        }
    }
    return t;
}

// Builds the picture pixel by pixel from the tally of its fine samples.
template <typename PixelOf>
QImage resolve(const QImage& fine, QSize size, int factor, PixelOf pixelOf)
{
    QImage out(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const Tally t = tally(fine, x, y, factor);
            // Returning 0 here also keeps toImage from dividing by an empty tally.
            row[x] = t.covered == 0 ? 0 : pixelOf(t);
        }
    }
    return out;
}

} // namespace

QImage Canvas::toImage() const
{
    const int samples = factor_ * factor_;
    return resolve(fine_, size_, factor_, [samples](const Tally& t) {
        const int half = t.covered / 2;
        // Adding half the divisor rounds to nearest: with factor 4 and 8 covered samples, alpha is
        // (8 * 255 + 8) / 16 = 128.
        return qRgba((t.red + half) / t.covered, (t.green + half) / t.covered, (t.blue + half) / t.covered,
                     (t.covered * 255 + samples / 2) / samples);
    });
}

QImage Canvas::toImageOver(QColor ground) const
{
    const int samples = factor_ * factor_;
    return resolve(fine_, size_, factor_, [samples, ground](const Tally& t) {
        const int open = samples - t.covered;
        // Uncovered samples count as ground: 4 of 16 samples at 255 over a ground value of 0 give
        // (1020 + 8) / 16 = 64.
        const auto mix = [&](int sum, int groundValue) { return (sum + open * groundValue + samples / 2) / samples; };
        return qRgba(mix(t.red, ground.red()), mix(t.green, ground.green()), mix(t.blue, ground.blue()), 255);
    });
}
