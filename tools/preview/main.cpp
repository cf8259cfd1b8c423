// Renders contact sheets of the committed media for a person to look at:
//   tidyglow_preview <source>/assets <output-folder>
// One sheet per GIF (every frame on the panel colour), the gauge at each stop progress, the
// completion animation's key frames, the pictures (enlarged) and the icon's images.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <rlottie.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QColor kPanel(0x2F, 0x37, 0x3F);

// Lays the tiles out row by row, each on a cell of the ground colour, with dark gaps between and
// around them. The first tile sets the size of every cell, so callers pass tiles of about one
// size. With no tiles the result is a null image, and saving that writes no file.
QImage sheet(const std::vector<QImage>& tiles, int columns, QColor ground, int gap = 6)
{
    if (tiles.empty())
        return {};
    const QSize tile = tiles.front().size();
    // Rounds up so that a part-filled last row still gets its height: 9 tiles in 6 columns give (9
    // + 5) / 6 = 2 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    QImage out(columns * (tile.width() + gap) + gap, rows * (tile.height() + gap) + gap, QImage::Format_ARGB32);
    out.fill(QColor(0x15, 0x18, 0x1B));
    QPainter p(&out);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The remainder picks the column and the quotient the row. With 256-pixel tiles, 6 columns
        // and a gap of 6, tile 7 is in column 1 of row 1, at 6 + 262 = 268 both ways.
        const QPoint at(gap + static_cast<int>(i) % columns * (tile.width() + gap),
                        gap + static_cast<int>(i) / columns * (tile.height() + gap));
        p.fillRect(QRect(at, tile), ground);
        p.drawImage(at, tiles[i]);
    }
    return out;
}

// rlottie draws straight into the image's own memory, so the image must outlive the surface and
// have the premultiplied 32-bit format rlottie writes. The surface wants its row length in bytes,
// not pixels: 1024 for a size of 256.
QImage renderLottie(rlottie::Animation& animation, int frame, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(size),
                             static_cast<size_t>(size), static_cast<size_t>(image.bytesPerLine()));
    // The synchronous call returns only once the frame is drawn, so the image is complete when
    // handed back.
    animation.renderSync(static_cast<size_t>(frame), surface);
    return image;
}

// Gives null when the file can't be opened or rlottie can't parse it, and main then leaves that
// sheet out. The path is passed on as the key of rlottie's cache, so each animation needs its own.
std::unique_ptr<rlottie::Animation> loadLottie(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    return rlottie::Animation::loadFromData(f.readAll().toStdString(), path.toStdString());
}

// Fast transformation repeats pixels instead of blending them, which keeps their edges visible. A
// picture that can't be read stays a null image through the scaling.
QImage enlarged(const QString& path, int times)
{
    QImage image(path);
    return image.scaled(image.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this must be set
    // first. With it the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt takes its own options out of argc
    // and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS-FOLDER OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(".");

    for (const char* name : {"STATUS", "PIE", "DOUBLE", "GEAR", "DISK", "GAMING"}) {
        QImageReader reader(in.filePath(QString("media/%1.gif").arg(name)));
        std::vector<QImage> frames;
        // Each read moves on to the next frame. A null image ends the loop, be it the end of the
        // animation or a frame that can't be decoded, and the frames read before it are kept.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
            frames.push_back(frame);
        // The comparison is by content; comparing name with a bare literal would compare two
        // pointers.
        sheet(frames, name == QLatin1String("PIE") ? 12 : 8, kPanel).save(out.filePath(QString("gif-%1.png").arg(name)));
    }

    if (auto gauge = loadLottie(in.filePath("media/gauge.json"))) {
        std::vector<QImage> tiles;
        for (int frame : {0, 27, 36, 45, 54, 72, 60, 120, 179})
            tiles.push_back(renderLottie(*gauge, frame, 256));
        sheet(tiles, 6, kPanel).save(out.filePath("gauge.png"));
    }
    if (auto complete = loadLottie(in.filePath("media/complete.json"))) {
        std::vector<QImage> tiles;
        // Every fourth frame through the pop and the confetti's flight, then the glow and the rest.
        for (int frame = 0; frame <= 92; frame += 4)
            tiles.push_back(renderLottie(*complete, frame, 256));
        for (int frame : {100, 110, 118, 126, 140, 179})
            tiles.push_back(renderLottie(*complete, frame, 256));
        // The first loop gives 24 tiles (0 to 92 in steps of 4) and the second 6, which fill three
        // rows of ten.
        sheet(tiles, 10, kPanel).save(out.filePath("complete.png"));
    }

    std::vector<QImage> sidebar, sidebar2x, title, title2x;
    for (const char* name : {"status", "ram", "registry", "drives", "gaming", "emblem"}) {
        // The second scaling brings each picture to the largest size that fits 256 by 256 with its
        // shape kept, whatever size the first gave it.
        sidebar.push_back(enlarged(in.filePath(QString("pictures/%1.png").arg(name)), 4)
                              .scaled(256, 256, Qt::KeepAspectRatio, Qt::FastTransformation));
        sidebar2x.push_back(enlarged(in.filePath(QString("pictures/%1@2x.png").arg(name)), 2)
                                .scaled(256, 256, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    for (const char* name : {"close", "close-hover", "maximise", "maximise-hover", "minimise", "minimise-hover",
                             "restore", "restore-hover", "about"}) {
        title.push_back(enlarged(in.filePath(QString("pictures/%1.png").arg(name)), 8));
        // Half the factor used above, so a picture with twice the pixels a side comes out equally
        // large: 16 times 8 and 32 times 4 are both 128.
        title2x.push_back(enlarged(in.filePath(QString("pictures/%1@2x.png").arg(name)), 4));
    }
    sheet(sidebar, 6, kPanel).save(out.filePath("pictures-sidebar.png"));
    sheet(sidebar2x, 6, kPanel).save(out.filePath("pictures-sidebar-2x.png"));
    sheet(title, 9, QColor(0x60, 0x60, 0x60)).save(out.filePath("pictures-titlebar.png"));
    sheet(title2x, 9, QColor(0x60, 0x60, 0x60)).save(out.filePath("pictures-titlebar-2x.png"));

    QImageReader icon(in.filePath("tidyglow.ico"));
    std::vector<QImage> images;
    const int count = icon.imageCount();
    // An icon file holds several images, so the reader is moved to each before reading. The loop
    // stops at the first one it can't reach.
    for (int i = 0; i < count && icon.jumpToImage(i); ++i) {
        const QImage image = icon.read();
        QImage tile(256, 256, QImage::Format_ARGB32);
        tile.fill(Qt::transparent);
        QPainter p(&tile);
        // Small images enlarged pixel for pixel (as a whole multiple), with the true size beside.
        const int times = std::max(1, 192 / std::max(1, image.width()));
        // A 48-pixel image gets 192 / 48 = 4 and is drawn 192 wide. For a 256-pixel one the
        // division gives 0, which the outer max lifts to 1; the inner max prevents a division by
        // zero for a null image.
        p.drawImage(0, 0, image.scaled(image.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // An image drawn at factor 1 already shows its true size. Otherwise the copy goes in the
        // bottom right corner, 4 pixels from the edges: a 48-pixel one starts at 256 - 48 - 4 =
        // 204.
        if (times > 1)
            p.drawImage(256 - image.width() - 4, 256 - image.height() - 4, image);
        images.push_back(tile);
    }
    sheet(images, 7, QColor(0xE0, 0xE0, 0xE0)).save(out.filePath("icon.png"));
    return 0;
}
