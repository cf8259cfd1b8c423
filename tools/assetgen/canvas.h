#pragma once
// A supersampled drawing surface. Shapes are filled without antialiasing on a grid `factor` times
// finer than the picture, and each picture pixel then takes the share of its samples that are
// covered. Only integer arithmetic decides the final pixels, so every run gives the same bytes.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>

class Canvas {
public:
    Canvas(QSize size, int factor);

    // Fills the path (in picture pixels) with an opaque colour, over what is there.
    void fill(const QPainterPath& path, QColor color);
    // Makes the area of the path transparent again.
    void clear(const QPainterPath& path);

    // Straight (not premultiplied) alpha: alpha is the covered share, colour the covered samples' mean.
    QImage toImage() const;
    // Every covered pixel blended over `ground` by its coverage (alpha 255); uncovered pixels 0.
    QImage toImageOver(QColor ground) const;

private:
    void paint(const QPainterPath& path, QColor color, bool clearing);

    QSize size_;
    int factor_;
    QImage fine_;
};
