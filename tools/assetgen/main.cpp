// Draws and writes every media file of the program into the given folder:
//   media/     the six GIF animations, the three sounds, the two Lottie texts
//   pictures/  the window's pictures, at scale 1 and 2 (name@2x.png)
//   icons/     the emblem at the usual desktop icon sizes
//   tidyglow.ico  the program's icon group
// The same input gives the same bytes on every run, so the outputs can be committed and a test
// can regenerate them and compare.
#include "animations.h"
#include "canvas.h"
#include "gifwriter.h"
#include "icofile.h"
#include "lottie.h"
#include "pictures.h"
#include "png.h"
#include "sounds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTransform>

#include <cstdio>
#include <exception>

namespace {

const QColor kPanel(0x2F, 0x37, 0x3F);

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The figure paths of every frame are fitted together into the animation's extent: the union of
// their outlines maps exactly onto the extent's pixels.
QTransform fitting(const animations::Animation& a)
{
    QRectF bounds;
    for (int i = 0; i < a.frames; ++i)
        for (const shapes::Shape& shape : a.scene(static_cast<double>(i) / a.frames))
            if (!shape.hole)
                bounds = bounds.united(shape.path.boundingRect());
    const QRectF target(a.extent.x(), a.extent.y(), a.extent.width(), a.extent.height());
    QTransform t;
    t.translate(target.x(), target.y());
    t.scale(target.width() / bounds.width(), target.height() / bounds.height());
    t.translate(-bounds.x(), -bounds.y());
    return t;
}

QByteArray gif(const animations::Animation& a)
{
    const QTransform fit = fitting(a);
    std::vector<QImage> frames;
    for (int i = 0; i < a.frames; ++i) {
        Canvas canvas(QSize(200, 200), 4);
        for (const shapes::Shape& shape : a.scene(static_cast<double>(i) / a.frames)) {
            if (shape.hole)
                canvas.clear(fit.map(shape.path));
            else
                canvas.fill(fit.map(shape.path), shape.color);
        }
        frames.push_back(canvas.toImageOver(kPanel));
    }
    return gifwriter::encode(frames, kPanel, a.zeroTail);
}

QByteArray icon()
{
    std::vector<icofile::Entry> entries;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256})
        entries.push_back({pictures::draw("emblem", size), 32});
    for (int size : {16, 32, 48})
        entries.push_back({pictures::draw("emblem", size), 8});
    for (int size : {16, 32})
        entries.push_back({pictures::draw("emblem", size), 4});
    return icofile::encode(entries);
}

void generate(const QString& root)
{
    const QDir dir(root);
    for (const char* sub : {"media", "pictures", "icons"})
        if (!dir.mkpath(sub))
            throw std::runtime_error("cannot create " + dir.filePath(sub).toStdString());

    for (const animations::Animation& a : animations::all())
        writeFile(dir.filePath("media/" + a.name + ".gif"), gif(a));
    for (const sounds::Sound& s : sounds::all())
        writeFile(dir.filePath("media/" + s.name + ".wav"), s.wav);
    writeFile(dir.filePath("media/gauge.json"), lottie::gauge());
    writeFile(dir.filePath("media/complete.json"), lottie::complete());

    for (const pictures::Picture& p : pictures::all()) {
        writeFile(dir.filePath("pictures/" + p.name + ".png"), pngBytes(pictures::draw(p.name, p.size)));
        writeFile(dir.filePath("pictures/" + p.name + "@2x.png"), pngBytes(pictures::draw(p.name, 2 * p.size)));
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        writeFile(dir.filePath(QString("icons/tidyglow-%1.png").arg(size)), pngBytes(pictures::draw("emblem", size)));
    writeFile(dir.filePath("tidyglow.ico"), icon());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    try {
        generate(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
