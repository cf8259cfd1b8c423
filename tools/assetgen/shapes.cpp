/*
 * Turns points, dial angles and pen widths into areas ready to fill, with line and arc both going
 * through stroke; no function keeps state between calls.
 */
#include "shapes.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace shapes {

QPointF polar(QPointF centre, double radius, double angle)
{
    const double a = angle * kPi / 180.0;
    // Y points down, so angle 0 gives (0, -radius), up, and 90 gives (radius, 0), right.
    return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    return p;
}

QPainterPath ring(QPointF centre, double outer, double inner)
{
    QPainterPath p;
    // Odd-even keeps the inner disc empty; winding would fill it.
    p.setFillRule(Qt::OddEvenFill);
    p.addEllipse(centre, outer, outer);
    p.addEllipse(centre, inner, inner);
    return p;
}

QPainterPath wedge(QPointF centre, double radius, double from, double to)
{
    QPainterPath p;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.moveTo(centre);
    // Qt's angles run anticlockwise from three o'clock: 0 to 90 here becomes start 90, sweep -90.
    p.arcTo(box, 90.0 - from, -(to - from));
    p.closeSubpath();
    return p;
}

QPainterPath stroke(const QPainterPath& path, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    stroker.setCurveThreshold(0.05);
    QPainterPath outline = stroker.createStroke(path);
    // Winding keeps self-overlaps of the outline solid; odd-even would punch holes.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

QPainterPath line(QPointF from, QPointF to, double width, Qt::PenCapStyle cap)
{
    QPainterPath p(from);
    p.lineTo(to);
    return stroke(p, width, cap);
}

QPainterPath arc(QPointF centre, double radius, double from, double to, double width, Qt::PenCapStyle cap)
{
    QPainterPath p;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Starting on the arc keeps arcTo from adding a line from the origin.
    p.arcMoveTo(box, 90.0 - from);
    p.arcTo(box, 90.0 - from, -(to - from));
    return stroke(p, width, cap);
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return p;
}

double ease(double t, double from, double to)
{
    // Halfway gives 0.25 * 2 = 0.5; from and to must differ, as their difference divides.
    const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

} // namespace shapes
