#include "pictures.h"

#include "canvas.h"
#include "shapes.h"

#include <QTransform>

#include <functional>
#include <map>
#include <stdexcept>

using namespace shapes;

namespace pictures {

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kTitleBar(0x20, 0x2A, 0x2F);
const QColor kRest(0xAD, 0xB8, 0xC2);

QPainterPath rect(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(QRectF(x, y, w, h));
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// --- Sidebar pictograms, drawn on a 64-unit square -----------------------------------------------
// One style for the five: outlines of one weight with round ends, small solid details.

constexpr double kLine = 5.0;

Shape outline(const QPainterPath& path)
{
    return {stroke(path, kLine), kWhite};
}

Scene magnifier()
{
    const QPointF c(27, 27);
    QPainterPath lens;
    lens.addEllipse(c, 16, 16);
    return {outline(lens), {line(polar(c, 16 + kLine / 2, 135), polar(c, 38, 135), kLine + 1.5), kWhite}};
}

Scene memoryModule()
{
    Scene s{outline(roundedRect(QRectF(7, 17, 50, 23), 3))};
    for (double x : {15.0, 27.5, 40.0})
        s.push_back({roundedRect(QRectF(x, 23.5, 9, 10), 1.5), kWhite});
    for (double x : {14.0, 22.0, 42.0, 50.0})
        s.push_back({line(QPointF(x, 43), QPointF(x, 49), kLine), kWhite});
    return s;
}

Scene databaseWithShield()
{
    // A cylinder of three discs: the top ellipse whole, the sides, and the lower rims.
    const double cx = 24, rx = 16, ry = 5.5, top = 14, bottom = 46;
    QPainterPath drum;
    drum.addEllipse(QPointF(cx, top), rx, ry);
    drum.moveTo(cx - rx, top);
    drum.lineTo(cx - rx, bottom);
    drum.moveTo(cx + rx, top);
    drum.lineTo(cx + rx, bottom);
    for (double y : {top + 11.0, top + 22.0, bottom}) {
        const QRectF box(cx - rx, y - ry, 2 * rx, 2 * ry);
        drum.arcMoveTo(box, 180);
        drum.arcTo(box, 180, 180);
    }
    Scene s{outline(drum)};
    // The shield over the lower right, with a clear margin round it.
    QPainterPath shield;
    shield.moveTo(47, 31);
    shield.lineTo(57, 35);
    shield.lineTo(57, 42);
    shield.cubicTo(57, 49, 53, 54, 47, 57);
    shield.cubicTo(41, 54, 37, 49, 37, 42);
    shield.lineTo(37, 35);
    shield.closeSubpath();
    s.push_back({stroke(shield, kLine + 8), kWhite, true});
    s.push_back({shield, kWhite});
    QPainterPath check(QPointF(42.5, 43.5));
    check.lineTo(46, 47);
    check.lineTo(52, 39.5);
    s.push_back({stroke(check, 2.8), kWhite, true});
    return s;
}

// An opened hard disk: the case, the platter with its spindle, and the head's arm.
Scene hardDisk()
{
    Scene s{outline(roundedRect(QRectF(13, 5, 38, 54), 5))};
    QPainterPath platter;
    platter.addEllipse(QPointF(32, 26), 12, 12);
    s.push_back(outline(platter));
    s.push_back({circle(QPointF(32, 26), 3.2), kWhite});
    QPainterPath arm(QPointF(43, 50));
    arm.lineTo(35, 34);
    s.push_back({stroke(arm, kLine - 1), kWhite});
    s.push_back({circle(QPointF(43, 50), 3.8), kWhite});
    s.push_back({circle(QPointF(21, 51), 2.2), kWhite});
    return s;
}

Scene controller()
{
    QPainterPath body;
    body.moveTo(19, 18);
    body.lineTo(45, 18);
    body.cubicTo(54, 18, 58, 26, 59, 36);
    body.cubicTo(60, 45, 57, 50, 52, 50);
    body.cubicTo(47, 50, 45, 44, 41, 42);
    body.lineTo(23, 42);
    body.cubicTo(19, 44, 17, 50, 12, 50);
    body.cubicTo(7, 50, 4, 45, 5, 36);
    body.cubicTo(6, 26, 10, 18, 19, 18);
    body.closeSubpath();
    Scene s{outline(body)};
    s.push_back({line(QPointF(13.5, 30), QPointF(23.5, 30), 3.6, Qt::FlatCap), kWhite});
    s.push_back({line(QPointF(18.5, 25), QPointF(18.5, 35), 3.6, Qt::FlatCap), kWhite});
    s.push_back({circle(QPointF(43.5, 27.5), 2.6), kWhite});
    s.push_back({circle(QPointF(49.5, 33.5), 2.6), kWhite});
    return s;
}

// --- The emblem, on a 32-unit square ---------------------------------------------------------

Scene emblem()
{
    // The broom, drawn upright about the centre and turned so it leans to the lower left.
    QTransform lean;
    lean.translate(16, 16);
    lean.rotate(45);
    lean.scale(0.78, 0.78);
    lean.translate(0, -0.5);
    const QColor handle(0xB5, 0x83, 0x5A), binding(0x7A, 0x52, 0x35), straw(0xF2, 0xC4, 0x6D);
    Scene s;
    s.push_back({lean.map(line(QPointF(0, -14), QPointF(0, 3), 2.6)), handle});
    s.push_back({lean.map(polygon({{-3.6, 5}, {3.6, 5}, {7, 14}, {-7, 14}})), straw});
    for (double x : {-2.4, 0.0, 2.4})
        s.push_back({lean.map(line(QPointF(x * 0.9, 7.5), QPointF(x * 1.5, 13.5), 0.7)), straw.darker(125)});
    s.push_back({lean.map(roundedRect(QRectF(-4, 2, 8, 3.5), 1)), binding});
    // The prohibition sign over it: a ring and a bar from upper left to lower right.
    const QPointF c(16, 16);
    const QColor red(0xFF, 0x00, 0x00);
    s.push_back({ring(c, 15.5, 12.3), red});
    s.push_back({line(polar(c, 13, -45), polar(c, 13, 135), 3.2, Qt::FlatCap), red});
    return s;
}

// The emblem for 16 to 24 pixels, where every line is a pixel or two: the broom is drawn larger
// and bolder, with a dark edge so its straw holds against light and dark ground alike; the ring and
// the bar across it are thinner, so they cover less of it.
Scene smallEmblem()
{
    QTransform lean;
    lean.translate(16, 16);
    lean.rotate(45);
    lean.scale(0.95, 0.95);
    const QColor handle(0x9A, 0x68, 0x40), edge(0x5A, 0x3A, 0x22), straw(0xF2, 0xC4, 0x6D);
    const QPainterPath fan = polygon({{-4.5, 2.5}, {4.5, 2.5}, {8.5, 12.5}, {-8.5, 12.5}});
    Scene s;
    s.push_back({lean.map(line(QPointF(0, -13), QPointF(0, 3), 4.4)), edge});
    s.push_back({lean.map(line(QPointF(0, -13), QPointF(0, 3), 2.6)), handle});
    s.push_back({lean.map(stroke(fan, 2.2, Qt::FlatCap, Qt::MiterJoin).united(fan)), edge});
    s.push_back({lean.map(fan), straw});
    s.push_back({lean.map(line(QPointF(0, 6), QPointF(0, 12), 1.3)), edge});
    const QPointF c(16, 16);
    const QColor red(0xFF, 0x00, 0x00);
    s.push_back({ring(c, 15.6, 13.0), red});
    s.push_back({line(polar(c, 13.5, -45), polar(c, 13.5, 135), 2.3, Qt::FlatCap), red});
    return s;
}

// --- Title-bar pictures, on a 24-unit square ------------------------------------------------

QPainterPath frame(double x, double y, double size)
{
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    p.addRect(QRectF(x, y, size, size));
    p.addRect(QRectF(x + 1, y + 1, size - 2, size - 2));
    return p;
}

Scene titleButton(const std::function<void(Scene&, QColor)>& symbol, QColor ink)
{
    Scene s{{rect(0, 0, 24, 24), kTitleBar}};
    symbol(s, ink);
    return s;
}

void closeSymbol(Scene& s, QColor ink)
{
    s.push_back({line(QPointF(7.5, 7.5), QPointF(16.5, 16.5), 1.5, Qt::FlatCap), ink});
    s.push_back({line(QPointF(16.5, 7.5), QPointF(7.5, 16.5), 1.5, Qt::FlatCap), ink});
}

void maximiseSymbol(Scene& s, QColor ink)
{
    s.push_back({frame(7, 7, 10), ink});
}

void minimiseSymbol(Scene& s, QColor ink)
{
    s.push_back({rect(7, 15, 10, 1), ink});
}

void restoreSymbol(Scene& s, QColor ink)
{
    s.push_back({frame(9, 7, 8), ink});
    s.push_back({rect(7, 9, 8, 8), kTitleBar});
    s.push_back({frame(7, 9, 8), ink});
}

// A blue ring round a white "i", in about the weight of the thin symbols beside it.
Scene about()
{
    const QColor blue(0x2F, 0x86, 0xD6);
    return {{ring(QPointF(12, 12), 8.9, 7.2), blue},
            {circle(QPointF(12, 7.9), 1.15), kWhite},
            {rect(11, 10.5, 2, 6), kWhite}};
}

struct Design {
    int units;  // the square the scene is drawn on
    int size;   // the picture's size at scale 1
    std::function<Scene()> scene;
};

const std::map<QString, Design>& designs()
{
    static const std::map<QString, Design> table{
        {"status", {64, 64, magnifier}},
        {"ram", {64, 64, memoryModule}},
        {"registry", {64, 64, databaseWithShield}},
        {"drives", {64, 64, hardDisk}},
        {"gaming", {64, 64, controller}},
        {"emblem", {32, 32, emblem}},
        {"close", {24, 24, [] { return titleButton(closeSymbol, kRest); }}},
        {"close-hover", {24, 24, [] { return titleButton(closeSymbol, kWhite); }}},
        {"maximise", {24, 24, [] { return titleButton(maximiseSymbol, kRest); }}},
        {"maximise-hover", {24, 24, [] { return titleButton(maximiseSymbol, kWhite); }}},
        {"minimise", {24, 24, [] { return titleButton(minimiseSymbol, kRest); }}},
        {"minimise-hover", {24, 24, [] { return titleButton(minimiseSymbol, kWhite); }}},
        {"restore", {24, 24, [] { return titleButton(restoreSymbol, kRest); }}},
        {"restore-hover", {24, 24, [] { return titleButton(restoreSymbol, kWhite); }}},
        {"about", {24, 24, about}},
    };
    return table;
}

} // namespace

std::vector<Picture> all()
{
    std::vector<Picture> list;
    for (const auto& [name, design] : designs())
        list.push_back({name, design.size});
    return list;
}

QImage draw(const QString& name, int pixels)
{
    const auto found = designs().find(name);
    if (found == designs().end())
        throw std::invalid_argument("no picture named " + name.toStdString());
    // The emblem has a drawing of its own for the smallest sizes.
    static const Design smallEmblemDesign{32, 32, smallEmblem};
    const Design& design = name == "emblem" && pixels <= 24 ? smallEmblemDesign : found->second;
    const double scale = static_cast<double>(pixels) / design.units;
    const QTransform toPixels = QTransform::fromScale(scale, scale);
    Canvas canvas(QSize(pixels, pixels), 8);
    for (const Shape& shape : design.scene()) {
        const QPainterPath path = toPixels.map(shape.path);
        if (shape.hole)
            canvas.clear(path);
        else
            canvas.fill(path, shape.color);
    }
    return canvas.toImage();
}

} // namespace pictures
