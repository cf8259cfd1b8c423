#pragma once
// Geometry helpers shared by the drawings. Angles are in degrees, clockwise from straight up,
// as one reads a dial.
#include <QColor>
#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace shapes {

constexpr double kPi = 3.14159265358979323846;

QPointF polar(QPointF centre, double radius, double angle);
QPainterPath circle(QPointF centre, double radius);
QPainterPath ring(QPointF centre, double outer, double inner);
// The pie slice from angle `from` clockwise to `to`.
QPainterPath wedge(QPointF centre, double radius, double from, double to);
// The outline of `path` drawn with a pen of the given width, as an area.
QPainterPath stroke(const QPainterPath& path, double width, Qt::PenCapStyle cap = Qt::RoundCap,
                    Qt::PenJoinStyle join = Qt::RoundJoin);
QPainterPath line(QPointF from, QPointF to, double width, Qt::PenCapStyle cap = Qt::RoundCap);
// An arc of the circle from angle `from` clockwise to `to`, drawn with a pen of `width`.
QPainterPath arc(QPointF centre, double radius, double from, double to, double width,
                 Qt::PenCapStyle cap = Qt::RoundCap);
QPainterPath roundedRect(const QRectF& rect, double radius);

// 0 before `from`, 1 after `to`, an S-curve between.
double ease(double t, double from, double to);

struct Shape {
    QPainterPath path;
    QColor color;
    bool hole = false; // clears the area instead of painting it
};
using Scene = std::vector<Shape>;

} // namespace shapes
