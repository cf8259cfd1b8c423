#pragma once
// Why this exists: Qt draws translucent text span by span and lends long runs of spans to its
// thread pool, which on a window's first frame costs more in starting threads than it saves
// (the title text, drawn at 0.9 x 0.9, woke two threads). A translucent label draws an opaque
// picture of its text with the painter's opacity instead, to the same pixels and without a
// thread (test_toolkit: Labels.TranslucentTextDrawsAsQtDrawsItWithoutStartingThreads).
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace toolkit {

class TranslucentText {
public:
    // Draws the text opaque, in the text's own coordinates.
    using DrawOpaque = std::function<void(QPainter&)>;

    // Drops the picture: what shapes the text changed.
    void clear() { m_image = QImage(); }
    bool isEmpty() const { return m_image.isNull(); }
    // Makes the picture of a text that covers `box` (its own coordinates, overhangs included)
    // and whose corner stands at `corner` in device pixels. Where that corner falls within a
    // device pixel decides how the glyphs are drawn, so the picture is made for that fraction.
    void make(QPointF corner, qreal ratio, const QRectF& box, const DrawOpaque& draw);
    // Draws the text from its picture, with the painter's opacity, making the picture where it
    // is missing or made for another fraction or pixel ratio; false, drawing nothing, where the
    // painter does more than move and scale by its device's pixel ratio.
    // `box` gives the box make() needs, asked only when a picture is made.
    bool draw(QPainter& painter, const std::function<QRectF()>& box, const DrawOpaque& drawOpaque);

private:
    QImage m_image;
    QPointF m_fraction;
    QPoint m_offset; // device pixels from the device pixel of the text's corner
    qreal m_ratio = 0;
};

} // namespace toolkit
