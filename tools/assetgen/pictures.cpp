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

Scene magnifier()
{
    const QPointF c(26, 26);
    return {{ring(c, 18, 12.5), kWhite}, {line(polar(c, 17, 135), polar(c, 38, 135), 7.5), kWhite}};
}

Scene memoryModule()
{
    Scene s{{roundedRect(QRectF(5, 17, 54, 25), 3), kWhite}};
    for (double x : {10.0, 21.0, 35.0, 46.0})
        s.push_back({rect(x, 22, 8, 12), kWhite, true});
    s.push_back({rect(30.5, 37, 3, 5), kWhite, true}); // the key notch
    for (double x = 8.0; x < 56.0; x += 4.0) {
        if (x > 28.0 && x < 34.0)
            continue;
        s.push_back({rect(x, 44, 2.5, 6), kWhite});
    }
    return s;
}

Scene databaseWithShield()
{
    const QPointF top(25, 14);
    QPainterPath body = rect(7, 14, 36, 30);
    body.addEllipse(top, 18, 6.5);
    body.addEllipse(QPointF(25, 44), 18, 6.5);
    body.setFillRule(Qt::WindingFill);
    Scene s{{body, kWhite}};
    // Gaps that split the cylinder into three discs, and the rim of the top one.
    const auto lowerRim = [](double y) {
        QPainterPath p;
        const QRectF box(7, y - 6.5, 36, 13);
        p.arcMoveTo(box, 180);
        p.arcTo(box, 180, 180);
        return stroke(p, 2.4, Qt::FlatCap);
    };
    s.push_back({lowerRim(16.5), kWhite, true});
    s.push_back({lowerRim(26.5), kWhite, true});
    s.push_back({lowerRim(36.5), kWhite, true});
    // The shield over the lower right, with a clear margin round it.
    QPainterPath shield;
    shield.moveTo(47, 28);
    shield.lineTo(58, 32);
    shield.lineTo(58, 40);
    shield.cubicTo(58, 47, 53, 52, 47, 55);
    shield.cubicTo(41, 52, 36, 47, 36, 40);
    shield.lineTo(36, 32);
    shield.closeSubpath();
    s.push_back({stroke(shield, 6), kWhite, true});
    s.push_back({shield, kWhite});
    QPainterPath check(QPointF(41.5, 41));
    check.lineTo(45.5, 45);
    check.lineTo(52.5, 36.5);
    s.push_back({stroke(check, 2.6), kWhite, true});
    return s;
}

Scene hardDisk()
{
    Scene s{{roundedRect(QRectF(5, 21, 54, 24), 5), kWhite}};
    s.push_back({roundedRect(QRectF(8.5, 24.5, 47, 17), 2.5), kWhite, true});
    s.push_back({roundedRect(QRectF(11, 27, 42, 12), 1), kWhite});
    s.push_back({circle(QPointF(47.5, 33), 2.6), kWhite, true});
    s.push_back({rect(16, 32, 20, 2.2), kWhite, true});
    return s;
}

Scene controller()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(7, 19, 50, 24), 12, 12);
    body.addEllipse(QPointF(17, 41), 9.5, 9.5);
    body.addEllipse(QPointF(47, 41), 9.5, 9.5);
    body.setFillRule(Qt::WindingFill);
    Scene s{{body, kWhite}};
    s.push_back({rect(14.5, 29.2, 10, 3.6), kWhite, true});
    s.push_back({rect(17.7, 26, 3.6, 10), kWhite, true});
    s.push_back({circle(QPointF(43.5, 27.5), 2.6), kWhite, true});
    s.push_back({circle(QPointF(49.5, 33.5), 2.6), kWhite, true});
    s.push_back({circle(QPointF(43.5, 33.5), 2.0), kWhite, true});
    s.push_back({circle(QPointF(49.5, 27.5), 2.0), kWhite, true});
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

Scene about()
{
    const QColor blue(0x2F, 0x86, 0xD6);
    return {{circle(QPointF(12, 12), 10), blue},
            {circle(QPointF(12, 7.3), 1.5), kWhite},
            {roundedRect(QRectF(10.8, 10, 2.4, 8), 0.6), kWhite}};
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
    const Design& design = found->second;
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
