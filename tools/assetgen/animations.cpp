#include "animations.h"

#include <algorithm>
#include <cmath>

using namespace shapes;

namespace animations {

namespace {

const QColor kMain(0x85, 0xA2, 0xB6);
const QColor kLight(0xBB, 0xCE, 0xDD);
const QColor kDeep(0x6E, 0x8C, 0xA1);
const QColor kMist(0xD3, 0xDC, 0xE4);
const QColor kMid(0x9F, 0xB6, 0xC7);

double turn(double t)
{
    return 2.0 * kPi * t;
}

// A magnifying glass wandering along a figure eight, as if searching.
Scene status(double t)
{
    const QPointF lens(88.0 + 20.0 * std::sin(turn(t)), 86.0 + 13.0 * std::sin(2.0 * turn(t)));
    const double tilt = 135.0 + 6.0 * std::sin(turn(t) + 0.6);
    Scene s;
    s.push_back({ring(lens, 40.0, 29.0), kMain});
    s.push_back({arc(lens, 20.0, 292.0, 338.0, 5.0), kLight});
    s.push_back({line(polar(lens, 38.0, tilt), polar(lens, 50.0, tilt), 10.0, Qt::FlatCap), kMain});
    s.push_back({line(polar(lens, 50.0, tilt), polar(lens, 84.0, tilt), 18.0), kMain});
    return s;
}

// A pie chart: the slices vanish one after another and return, then split into narrower slices
// that part, and regroup.
QColor blend(QColor from, QColor to, double share)
{
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

Scene pie(double t)
{
    const QPointF centre(100.0, 100.0);
    const double radius = 70.0;
    const double bounds[] = {20.0, 130.0, 215.0, 290.0, 380.0};
    const QColor colours[] = {kMain, kLight, kDeep, kMist};
    const QColor splitColours[] = {kMid, kMist, kMain, kLight};
    const double gap = 2.5;
    const double split = ease(t, 0.56, 0.66) * (1.0 - ease(t, 0.80, 0.92));
    Scene s;
    for (int i = 0; i < 4; ++i) {
        // Each slice is away for a moment, the next one a little later: never more than two gone.
        const double leave = 0.04 + 0.075 * i;
        const double presence = 1.0 - ease(t, leave, leave + 0.07) + ease(t, leave + 0.10, leave + 0.17);
        const double r = radius * std::clamp(presence, 0.0, 1.0);
        if (r < 0.5)
            continue;
        const double from = bounds[i] + gap / 2.0;
        const double to = bounds[i + 1] - gap / 2.0;
        const double middle = (from + to) / 2.0;
        // The halves touch at first, then part with a gap of two degrees at once: a gap that
        // grew from nothing would show as a faint dotted hairline for a few frames.
        const double opening = split < 0.15 ? 0.0 : 2.0 + 7.0 * (split - 0.15) / 0.85;
        if (split < 0.001) {
            s.push_back({wedge(centre, r, from, to), colours[i]});
            continue;
        }
        // The two halves part; the second takes another shade and draws in a little while apart.
        s.push_back({wedge(centre, r, from, middle - opening / 2.0), colours[i]});
        s.push_back({wedge(centre, r * (1.0 - 0.12 * split), middle + opening / 2.0, to),
                     blend(colours[i], splitColours[i], split)});
    }
    return s;
}

// Two pairs of arcs on concentric circles, turning against each other; the outer pair is darker.
Scene doubleArcs(double t)
{
    const QPointF centre(100.0, 100.0);
    const double outerSpan = 112.0 + 26.0 * std::sin(turn(t));
    const double innerSpan = 100.0 - 26.0 * std::sin(turn(t));
    const double outerTurn = 180.0 * t;
    const double innerTurn = 30.0 - 180.0 * t;
    Scene s;
    for (int k = 0; k < 2; ++k) {
        const double o = outerTurn + 180.0 * k;
        s.push_back({arc(centre, 64.0, o, o + outerSpan, 14.0), kMain});
        const double i = innerTurn + 180.0 * k;
        s.push_back({arc(centre, 38.0, i, i + innerSpan, 14.0), kLight});
    }
    return s;
}

// A cog wheel with eight teeth, turning by one tooth per cycle.
Scene gear(double t)
{
    const QPointF centre(100.0, 100.0);
    const double rotation = 45.0 * t;
    const double root = 58.0, tip = 76.0;
    QPainterPath wheel;
    bool first = true;
    const auto to = [&](QPointF p) {
        if (first)
            wheel.moveTo(p);
        else
            wheel.lineTo(p);
        first = false;
    };
    for (int k = 0; k < 8; ++k) {
        const double base = rotation + 45.0 * k;
        // Root arc up to the tooth, the tooth's flank, its round top, the other flank.
        for (double a = base - 22.5; a < base - 13.0; a += 1.5)
            to(polar(centre, root, a));
        to(polar(centre, root, base - 13.0));
        for (double a = base - 8.5; a < base + 8.5; a += 1.0)
            to(polar(centre, tip, a));
        to(polar(centre, tip, base + 8.5));
        to(polar(centre, root, base + 13.0));
    }
    wheel.closeSubpath();
    Scene s;
    s.push_back({wheel, kMain});
    s.push_back({ring(centre, 33.0, 22.0), kLight});
    s.push_back({circle(centre, 22.0), kMain, true});
    return s;
}

// A disc with a small light spot circling inside it, a short fading trail behind. The platter is
// a shade darker than the other figures, so the spot, trail and rings stand out on it, and a rim in
// the figures' usual shade keeps its edge clear of the panel.
Scene disk(double t)
{
    const QPointF centre(100.0, 100.0);
    const QColor platter(0x56, 0x70, 0x8A);
    Scene s;
    s.push_back({circle(centre, 70.0), kMain});
    s.push_back({circle(centre, 66.5), platter});
    s.push_back({ring(centre, 58.0, 56.0), kMid});
    s.push_back({ring(centre, 30.0, 28.0), kMid});
    const double angle = 360.0 * t;
    s.push_back({arc(centre, 43.0, angle - 48.0, angle, 7.0), kLight});
    s.push_back({circle(polar(centre, 43.0, angle), 10.0), kMist});
    s.push_back({circle(centre, 9.0), kMain, true});
    return s;
}

// A round figure opening and closing a wedge-shaped mouth while a row of small dots moves into it.
// The dots come in from beyond the right edge, pass the lips while the mouth is wide open, and are
// swallowed whole as it closes: a dot inside the figure shows only while it fits in the opening,
// so no sliver of one ever shows between nearly closed lips.
Scene gaming(double t)
{
    const QPointF centre(70.0, 100.0);
    const double radius = 60.0;
    const double dot = 7.0, spacing = 48.0;
    const double mouth = 44.0 * (0.5 - 0.5 * std::cos(turn(t))); // half the opening, in degrees
    const QPainterPath body = circle(centre, radius);
    QPainterPath frame;
    frame.addRect(QRectF(0.0, 0.0, 198.0, 200.0)); // the right edge of the extent
    Scene s;
    for (int k = 0; k < 4; ++k) {
        const double x = 106.0 + spacing * k - spacing * t;
        const double depth = x - centre.x();
        QPainterPath piece = circle(QPointF(x, 100.0), dot);
        if (depth - dot < radius) {
            if (depth < 40.0)
                continue; // swallowed
            if (depth * std::sin(mouth * kPi / 180.0) < dot + 1.0)
                piece = piece.subtracted(body); // behind the lips
        }
        piece = piece.intersected(frame);
        if (!piece.isEmpty())
            s.push_back({piece, kLight});
    }
    if (mouth < 0.5)
        s.push_back({body, kMain});
    else
        s.push_back({wedge(centre, radius, 90.0 + mouth, 450.0 - mouth), kMain});
    s.push_back({circle(QPointF(76.0, 68.0), 7.0), kMain, true});
    return s;
}

} // namespace

std::vector<Animation> all()
{
    // Resource order of the program: DISK, DOUBLE, GAMING, PIE, GEAR, STATUS.
    return {
        {"DISK", 31, QRect(QPoint(30, 30), QPoint(169, 169)), 1298, disk},
        {"DOUBLE", 31, QRect(QPoint(28, 28), QPoint(172, 172)), 1164, doubleArcs},
        {"GAMING", 31, QRect(QPoint(10, 40), QPoint(197, 160)), 1522, gaming},
        {"PIE", 92, QRect(QPoint(30, 30), QPoint(170, 170)), 2046, pie},
        {"GEAR", 13, QRect(QPoint(24, 24), QPoint(175, 175)), 1104, gear},
        {"STATUS", 31, QRect(QPoint(20, 20), QPoint(179, 178)), 1726, status},
    };
}

} // namespace animations
