/*
 * Builds two Lottie animations as JSON trees and returns their text. The small helpers wrap values
 * as still or animated properties, the shape helpers combine these into groups, and shapeLayer and
 * composition add the layer and document fields around them. In lists of layers and of groups, the
 * earlier item is drawn on top, so the order of the vectors is the stacking order. Layers refer to
 * each other by index or by being neighbours, so moving or renumbering one affects others. Members
 * are printed in the order written here.
 */
#include "lottie.h"

#include "json.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lottie {

namespace {

// --- Properties -------------------------------------------------------------------------------

Json numbers(std::vector<double> values)
{
    std::vector<Json> items(values.begin(), values.end());
    return Json::array(std::move(items));
}

// A property that doesn't change: "a" is the animated flag and "k" the value itself.
Json still(Json value)
{
    return Json::object({{"a", 0}, {"k", std::move(value)}});
}

Json still(std::vector<double> values)
{
    return still(numbers(std::move(values)));
}

enum class Easing { Linear, Smooth, Out };

// One number for opacity, rotation and trim, three for position and scale.
struct Key {
    double frame;
    std::vector<double> value;
};

Json handle(double x, double y)
{
    return Json::object({{"x", numbers({x})}, {"y", numbers({y})}});
}

// Keyframes in the 5.5 format: each key holds its start value and the easing towards the next;
// `easings` gives one per segment (the last one repeats for any further segments).
Json animated(const std::vector<Key>& keys, const std::vector<Easing>& easings)
{
    Json list = Json::array({});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Json key = Json::object({{"t", keys[i].frame}, {"s", numbers(keys[i].value)}});
        // The last key has no segment after it, so it carries no easing.
        if (i + 1 < keys.size()) {
            switch (easings[std::min(i, easings.size() - 1)]) {
            // "o" is the curve's handle leaving this key and "i" the one arriving at the next,
            // both within a unit square of time and progress. Linear gives a straight line, Smooth
            // starts and ends gently, and Out starts fast and slows down.
            case Easing::Linear:
                key.add("i", handle(1, 1)).add("o", handle(0, 0));
                break;
            case Easing::Smooth:
                key.add("i", handle(0.667, 1)).add("o", handle(0.333, 0));
                break;
            case Easing::Out:
                key.add("i", handle(0.4, 1)).add("o", handle(0.2, 0.7));
                break;
            }
        }
        list.push(std::move(key));
    }
    return Json::object({{"a", 1}, {"k", std::move(list)}});
}

Json animated(const std::vector<Key>& keys, Easing easing = Easing::Smooth)
{
    return animated(keys, std::vector<Easing>{easing});
}

Json colour(const char* hex)
{
    // Channels become shares of 1: #1DB510 is printed as 0.114, 0.71, 0.063, followed by an alpha
    // of 1.
    const QColor c(hex);
    return still({c.redF(), c.greenF(), c.blueF(), 1});
}

// --- Shapes -----------------------------------------------------------------------------------

Json groupTransform(std::vector<double> position = {0, 0}, double rotation = 0)
{
    return Json::object({{"ty", "tr"},
                         {"p", still(std::move(position))},
                         {"a", still({0, 0})},
                         {"s", still({100, 100})},
                         {"r", still(rotation)},
                         {"o", still(100)},
                         {"sk", still(0)},
                         {"sa", still(0)},
                         {"nm", "Transform"}});
}

Json group(const std::string& name, std::vector<Json> items, Json transform = groupTransform())
{
    // The format expects a group's transform at the end of its items, so callers pass only the
    // shapes and their paint. Paint applies to the shapes listed before it.
    items.push_back(std::move(transform));
    return Json::object({{"ty", "gr"}, {"it", Json::array(std::move(items))}, {"nm", name}});
}

Json ellipse(std::vector<double> centre, double diameter)
{
    return Json::object({{"d", 1}, {"ty", "el"}, {"s", still({diameter, diameter})},
                         {"p", still(std::move(centre))}, {"nm", "Ellipse Path 1"}});
}

Json rectangle(std::vector<double> centre, std::vector<double> size, double roundness)
{
    return Json::object({{"d", 1}, {"ty", "rc"}, {"s", still(std::move(size))},
                         {"p", still(std::move(centre))}, {"r", still(roundness)},
                         {"nm", "Rectangle Path 1"}});
}

Json path(const std::vector<std::vector<double>>& points, bool closed)
{
    // The zeros serve as the curve handles, which are relative to their vertex, so all the sides
    // are straight.
    std::vector<Json> vertices, zeros;
    for (const auto& p : points) {
        vertices.push_back(numbers(p));
        zeros.push_back(numbers({0, 0}));
    }
    Json shape = Json::object({{"i", Json::array(zeros)}, {"o", Json::array(zeros)},
                               {"v", Json::array(vertices)}, {"c", closed}});
    return Json::object({{"ind", 0}, {"ty", "sh"}, {"ks", still(std::move(shape))}, {"nm", "Path 1"}});
}

Json fill(const char* hex, double opacity = 100)
{
    return Json::object({{"ty", "fl"}, {"c", colour(hex)}, {"o", still(opacity)}, {"r", 1},
                         {"nm", "Fill 1"}});
}

Json stroke(const char* hex, double width)
{
    // The 2 in "lc" and "lj" stands for round caps and joins, so a line reaches half its width
    // beyond its end points.
    return Json::object({{"ty", "st"}, {"c", colour(hex)}, {"o", still(100)}, {"w", still(width)},
                         {"lc", 2}, {"lj", 2}, {"ml", 4}, {"nm", "Stroke 1"}});
}

// --- Layers -----------------------------------------------------------------------------------

struct Transform {
    Json opacity = still(100);
    Json rotation = still(0);
    Json position = still({0, 0, 0});
    Json anchor = still({0, 0, 0});
    Json scale = still({100, 100, 100});
};

Json shapeLayer(int index, const std::string& name, Transform t, std::vector<Json> shapes)
{
    // Type 4 is a shape layer. It lives from frame 0 to 180, the same span as the composition; a
    // change of length has to be made in both places.
    return Json::object({{"ddd", 0},
                         {"ind", index},
                         {"ty", 4},
                         {"nm", name},
                         {"sr", 1},
                         {"ks", Json::object({{"o", t.opacity},
                                              {"r", t.rotation},
                                              {"p", t.position},
                                              {"a", t.anchor},
                                              {"s", t.scale}})},
                         {"ao", 0},
                         {"shapes", Json::array(std::move(shapes))},
                         {"ip", 0},
                         {"op", 180},
                         {"st", 0},
                         {"bm", 0}});
}

Json composition(const char* version, int size, const char* name, std::vector<Json> layers)
{
    // 180 frames at 60 a second make three seconds. The picture is square, so one size serves for
    // both width and height.
    return Json::object({{"v", version},
                         {"fr", 60},
                         {"ip", 0},
                         {"op", 180},
                         {"w", size},
                         {"h", size},
                         {"nm", name},
                         {"ddd", 0},
                         {"assets", Json::array({})},
                         {"layers", Json::array(std::move(layers))},
                         {"markers", Json::array({})}});
}

QByteArray text(const Json& root)
{
    return QByteArray::fromStdString(root.dump());
}

// --- The gauge --------------------------------------------------------------------------------

constexpr double kDialX = 257.4, kDialY = 259.6;
// The needle turns about a point 47.8 pixels below the dial's centre.
constexpr double kHubX = 257.4, kHubY = 307.4;

Json dial()
{
    std::vector<Json> shapes;
    // Tick marks from 120 degrees left of straight up to 120 right, every 20 degrees.
    const char* colours[] = {"#7ED321", "#7ED321", "#7ED321", "#7ED321", "#7ED321", "#7ED321", "#F8E71C",
                             "#F8E71C", "#F8E71C", "#F5A623", "#F5A623", "#FF001F", "#FF001F"};
    for (int i = 0; i < 13; ++i) {
        const double angle = -120.0 + 20.0 * i;
        // Each mark is drawn straight above the origin, reaching from radius 141 to 181, and its
        // group's transform turns it and moves it to the dial's centre. The first, at -120
        // degrees, has its middle at about (118, 340.1).
        shapes.push_back(group("Tick " + std::to_string(i + 1),
                               {rectangle({0, -161}, {16, 40}, 4), fill(colours[i])},
                               groupTransform({kDialX, kDialY}, angle)));
    }
    // Last in the list, so the disc lies under the marks.
    shapes.push_back(group("Dial", {ellipse({kDialX, kDialY}, 450), fill("#000000")}));
    return shapeLayer(2, "SpeedMeter Outlines", {}, std::move(shapes));
}

Json needle()
{
    // Degrees clockwise from straight up: a linear sweep over the first second from the first
    // green mark to the last red one, a little quiver there, and back at the end.
    std::vector<Key> keys{{0, {-105}}, {60, {105}}};
    // Odd multiples of 5 give 100 and even ones 105, so the needle swings between the two every
    // five frames from 65 to 115.
    for (int frame = 65; frame <= 115; frame += 5)
        keys.push_back({static_cast<double>(frame), {frame % 10 == 5 ? 100.0 : 105.0}});
    keys.push_back({120, {100}});
    // The same angle as at frame 0, so the animation can repeat without a jump.
    keys.push_back({180, {-105}});
    Transform t;
    t.rotation = animated(keys, Easing::Linear);
    // Position and anchor are the same point, so the layer turns about the hub while its shapes
    // keep plain picture coordinates.
    t.position = still({kHubX, kHubY, 0});
    t.anchor = still({kHubX, kHubY, 0});
    return shapeLayer(1, "SpeedMeter Outlines 2", t,
                      {group("Hub", {ellipse({kHubX, kHubY}, 57), fill("#FF0000")}),
                       group("Needle", {path({{kHubX - 15, kHubY}, {kHubX + 15, kHubY}, {kHubX, kHubY - 152}}, true),
                                        fill("#FF001F")})});
}

// --- The completion animation -----------------------------------------------------------------

constexpr double kDiscDiameter = 693.4; // radius 346.7

// Used by the disc and repeated by the layers attached to it, because a Lottie child inherits its
// parent's movement, turn and size but not its opacity.
Json fadeIn()
{
    return animated({{0, {0}}, {4, {100}}}, Easing::Linear);
}

Json tick()
{
    Transform t;
    t.opacity = fadeIn();
    // These values add to those of the disc, the parent. At frame 30 both are at 20 percent, so
    // the tick shows at 4 percent; at frame 60 it is full size on a disc at 110 percent.
    t.rotation = animated({{30, {-99}}, {60, {0}}});
    t.scale = animated({{30, {20, 20, 100}}, {60, {100, 100, 100}}});
    // The trim's end runs from 0 to 100 percent, so the check is drawn from its left end to its
    // right tip. It has to stand after the path and before the stroke, so that the stroke follows
    // the shortened line.
    Json trim = Json::object({{"ty", "tm"},
                              {"s", still(0)},
                              {"e", animated({{31, {0}}, {60, {100}}})},
                              {"o", still(0)},
                              {"m", 1},
                              {"nm", "Trim Paths 1"}});
    Json layer = shapeLayer(1, "Tick", t,
                            {group("Check", {path({{-160, 0}, {-50, 110}, {160, -110}}, false), std::move(trim),
                                             stroke("#FFFFFF", 50)})});
    // 4 is the disc's index. The tick's coordinates therefore start from the disc's centre.
    layer.add("parent", 4);
    return layer;
}

// The matte for the glow: its shape isn't drawn but limits where the next layer shows. It has the
// disc's size and follows the disc as its parent, so the light stays within the edge.
Json glowMask()
{
    Transform t;
    t.opacity = fadeIn();
    Json layer = shapeLayer(2, "Glow Mask", t, {group("Disc", {ellipse({0, 0}, kDiscDiameter), fill("#FFFFFF")})});
    layer.add("td", 1);
    layer.add("parent", 4);
    return layer;
}

Json glow()
{
    Transform t;
    t.opacity = animated({{0, {0}}, {4, {100}}, {110, {100}}, {140, {0}}}, Easing::Linear);
    t.rotation = still(45);
    // The band crosses the disc diagonally, passing halfway through (947, 982), where the disc has
    // come to rest. It starts and ends about 650 pixels from there, more than the disc's radius
    // plus half the band's width (446.7), so it enters and leaves unseen. This layer has no
    // parent, so these are picture coordinates.
    t.position = animated({{94, {487, 522, 0}}, {140, {1407, 1442, 0}}});
    // The second group keeps the layer at two drawables: some renderers skip a matted layer
    // that has only one. It sits far outside the picture.
    Json layer = shapeLayer(3, "Glow", t,
                            {group("Band", {rectangle({0, 0}, {200, 1400}, 0), fill("#C9D3EF", 30)}),
                             group("Keeper", {ellipse({-2000, -2000}, 1), fill("#C9D3EF")})});
    // Takes the alpha of the layer directly above as its matte, so glowMask must come just before
    // this one in the list.
    layer.add("tt", 1);
    return layer;
}

Json disc()
{
    Transform t;
    t.opacity = fadeIn();
    // confetto repeats the first two points as its start and pop positions, so they must be
    // changed together.
    t.position = animated({{0, {1099, 1188, 0}}, {30, {989, 1114, 0}}, {50, {947, 982, 0}}});
    // Until the first key at frame 30 the disc keeps a fifth of its size, about 139 pixels across.
    // Then it overshoots and swings in ever smaller steps until it settles at 100.
    t.scale = animated({{30, {20, 20, 100}},
                        {60, {110, 110, 100}},
                        {80, {95, 95, 100}},
                        {92, {102, 102, 100}},
                        {100, {98, 98, 100}},
                        {110, {100, 100, 100}}});
    return shapeLayer(4, "Background Circle (Blue)", t,
                      {group("Disc", {ellipse({0, 0}, kDiscDiameter), fill("#1DB510")})});
}

Json halo()
{
    Transform t;
    t.opacity = fadeIn();
    // Relative to the disc: at frame 60 the halo is 1.48 * 1.10 of the base diameter, about 1129
    // pixels. It ends at 88 percent, smaller than the disc lying over it, and so disappears behind
    // it.
    t.scale = animated({{30, {100, 100, 100}}, {60, {148, 148, 100}}, {110, {88, 88, 100}}});
    Json layer = shapeLayer(5, "Background(Blue)", t,
                            {group("Halo", {ellipse({0, 0}, kDiscDiameter), fill("#1DB510", 20)})});
    layer.add("parent", 4);
    return layer;
}

enum class Piece { Dot, Dash, Square, Triangle };

// The frames must keep the keys in rising order: fadeFrom after 4, arrival after kPop, and fadeTo
// after both. Fading may start before arrival, as it does for all the pieces below.
struct Confetto {
    double direction; // degrees clockwise from up
    double distance;
    double arrival;   // frame the burst has spent its speed
    Piece piece;
    const char* colour;
    double fadeFrom, fadeTo;
};

std::vector<Json> pieceShapes(const Confetto& c)
{
    switch (c.piece) {
    case Piece::Dot:
        return {ellipse({0, 0}, 46), fill(c.colour)};
    case Piece::Dash:
        return {path({{-40, 0}, {40, 0}}, false), stroke(c.colour, 22)};
    case Piece::Square:
        return {rectangle({0, 0}, {46, 46}, 8), fill(c.colour)};
    case Piece::Triangle:
        return {path({{0, -32}, {29, 19}, {-29, 19}}, true), fill(c.colour)};
    }
    return {};
}

// The frame the disc pops: it starts growing from a fifth of its size here.
constexpr double kPop = 30;

// A piece waits, folded to nothing, inside the small disc as it rises; bursts out when the disc
// pops; and then keeps going until it has faded: it drifts on outwards, falls and spins.
Json confetto(int layerIndex, int number, const Confetto& c)
{
    constexpr double startX = 1099, startY = 1188; // where the disc starts
    constexpr double popX = 989, popY = 1114;      // where it is when it pops
    const double a = c.direction * 3.14159265358979323846 / 180.0;
    // Printed with three decimals, so the last bits of sin and cos never show.
    const double ux = std::sin(a), uy = -std::cos(a);
    // Angles run clockwise from up and y grows downwards, hence the minus on the cosine. Element
    // 6, with 30 degrees and distance 620, bursts to (1299, 577.1).
    const double burstX = popX + c.distance * ux, burstY = popY + c.distance * uy;
    // After the burst: another third of the way outwards, and a fall that grows with the time left.
    const double drift = 0.3 * c.distance, fall = 8.0 * (c.fadeTo - c.arrival);
    // Even numbers turn clockwise and odd ones the other way, so neighbouring pieces don't spin
    // alike.
    const double spin = number % 2 == 0 ? 1.0 : -1.0;
    Transform t;
    t.opacity = animated({{0, {0}}, {4, {100}}, {c.fadeFrom, {100}}, {c.fadeTo, {0}}}, Easing::Linear);
    // The three easings match the three segments: a steady rise with the disc, a burst that slows
    // down, and a steady drift. Up to frame 10 the piece stays at its first point.
    t.position = animated({{10, {startX, startY, 0}},
                           {kPop, {popX, popY, 0}},
                           {c.arrival, {burstX, burstY, 0}},
                           {c.fadeTo, {burstX + drift * ux, burstY + drift * uy + fall, 0}}},
                          {Easing::Linear, Easing::Out, Easing::Linear});
    // The size is zero up to frame 28. This hides that the piece and the disc take different
    // timings to the point where they meet at frame 30.
    t.scale = animated({{kPop - 2, {0, 0, 100}}, {kPop + 6, {100, 100, 100}}});
    // 200 degrees during the burst and another 220 by the time the piece has faded.
    t.rotation = animated({{kPop, {0}}, {c.arrival, {spin * 200.0}}, {c.fadeTo, {spin * 420.0}}},
                          {Easing::Out, Easing::Linear});
    return shapeLayer(layerIndex, "Element " + std::to_string(number), t,
                      {group("Piece", pieceShapes(c))});
}

} // namespace

QByteArray gauge()
{
    // The needle comes first so that it lies over the dial.
    return text(composition("5.5.1", 512, "SpeedMeter", {needle(), dial()}));
}

QByteArray complete()
{
    // Element 11 is the top one.
    const Confetto confetti[] = {
        {-150, 560, 52, Piece::Dot, "#9AA3C4", 46, 74},      // Element 1
        {-110, 620, 58, Piece::Dash, "#1DB510", 50, 80},     // Element 2
        {-70, 600, 48, Piece::Square, "#DE3F3F", 42, 70},    // Element 3
        {-35, 660, 64, Piece::Dot, "#FAC033", 56, 84},       // Element 4
        {-5, 640, 56, Piece::Dash, "#47AD7D", 48, 78},       // Element 5
        {30, 620, 71, Piece::Triangle, "#9AA3C4", 60, 87},   // Element 6
        {65, 580, 45, Piece::Dot, "#DE3F3F", 38, 68},        // Element 7
        {100, 640, 60, Piece::Dash, "#FAC033", 52, 82},      // Element 8
        {135, 560, 42, Piece::Square, "#1DB510", 32, 64},    // Element 9
        {170, 520, 66, Piece::Dot, "#47AD7D", 56, 86},       // Element 10
        {210, 600, 50, Piece::Triangle, "#DE3F3F", 44, 72},  // Element 11
    };
    // The order matches the indexes 1 to 5 and puts these layers above all the confetti.
    std::vector<Json> layers{tick(), glowMask(), glow(), disc(), halo()};
    // Counts down so that Element 11 gets index 6 and Element 1 index 16. The 11 here and in the
    // index must equal the number of rows above.
    for (int number = 11; number >= 1; --number)
        layers.push_back(confetto(6 + 11 - number, number, confetti[number - 1]));
    return text(composition("5.5.7", 1920, "Complete", std::move(layers)));
}

} // namespace lottie
