#include "assets/assets.h"

#include "platform/files.h"
#include "platform/tempfolder.h"

#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include <array>
#include <optional>

#ifdef Q_OS_WIN
// On Windows the media are named RT_RCDATA resources of the program file (win32/media.rc).
#include "assets/win32/mainicon.h"
#include "assets/win32/rcdata.h"
#endif

// The resources live in this static library; referencing their initialiser from here keeps the
// linker from dropping them from the program.
static void initialiseResources()
{
    Q_INIT_RESOURCE(pictures);
#ifndef Q_OS_WIN
    Q_INIT_RESOURCE(media);
#endif
}

namespace assets {

namespace {

void ensureResources()
{
    static const bool done = (initialiseResources(), true);
    (void)done;
}

// The nine media resources; anything else (the unused "CLOUDS" picture included) is not carried.
constexpr std::array<const char*, 9> kMediaNames{"DISK", "DOUBLE", "GAMING", "PIE", "GEAR",
                                                  "STATUS", "FOUND", "FIXED", "COMPLETE"};

bool isMediaName(const QString& name)
{
    for (const char* known : kMediaNames)
        if (name == QLatin1String(known))
            return true;
    return false;
}

#ifdef Q_OS_WIN
// The bytes of a named RT_RCDATA resource where they lie in the program image.
std::optional<QByteArray> carriedBytes(const QString& resourceName)
{
    const auto bytes = win32::programResource(resourceName.toStdString());
    if (!bytes)
        return std::nullopt;
    return QByteArray::fromRawData(bytes->data, static_cast<qsizetype>(bytes->size));
}
#else
// The bytes of a file under Qt's resource path :/tidyglow/media/ where they lie in the program
// image (stored uncompressed).
std::optional<QByteArray> carriedBytes(const QString& resourceName)
{
    ensureResources();
    const QResource resource(":/tidyglow/media/" + resourceName);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}
#endif

// The resource's bytes where they lie in the program image, so nothing is copied on the way to
// the file.
QByteArray mediaBytes(const QString& name)
{
    if (isMediaName(name))
        if (const auto bytes = carriedBytes(name))
            return *bytes;
    throw AssetError("Resource " + name.toStdString() + " not found");
}

// A Lottie text, copied out of the program image.
QByteArray lottieText(const char* resourceName, const char* fileName)
{
#ifdef Q_OS_WIN
    (void)fileName;
    const auto bytes = carriedBytes(QLatin1String(resourceName));
#else
    (void)resourceName;
    const auto bytes = carriedBytes(QLatin1String(fileName));
#endif
    return bytes ? QByteArray(bytes->constData(), bytes->size()) : QByteArray();
}

} // namespace

QByteArray resourceData(const QString& name)
{
    return mediaBytes(name);
}

namespace {

std::string filePath(const platform::TempFolder& folder, const QString& name, const QString& extension)
{
    return folder.path + (name + "." + extension).toStdString();
}

} // namespace

QString assetFilePath(const QString& name, const QString& extension)
{
    return QString::fromStdString(filePath(platform::userTempFolder(), name, extension));
}

void extractResource(const QString& name, const QString& extension)
{
    const QByteArray bytes = mediaBytes(name);
    const platform::TempFolder folder = platform::userTempFolder();
    const std::string path = filePath(folder, name, extension);
    const auto cannotCreate = [&](const std::string& reason) {
        return AssetError("Cannot create file \"" + path + "\". " + reason);
    };
    if (!folder.problem.empty())
        throw cannotCreate(folder.problem);
    const platform::WriteOutcome outcome =
        platform::writeWholeFile(path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    switch (outcome.status) {
    case platform::WriteStatus::Ok:
        return;
    case platform::WriteStatus::CannotCreate:
        throw cannotCreate(outcome.message);
    case platform::WriteStatus::WriteFailed:
        throw AssetError("Stream write error");
    }
}

QByteArray gaugeLottie()
{
    return lottieText("LOTTIE_GAUGE", "gauge.json");
}

QByteArray completeLottie()
{
    return lottieText("LOTTIE_COMPLETE", "complete.json");
}

namespace {

// Our pictures are all PNG, read as such: left to find a file's format, Qt loads every picture
// plugin it has (GIF, ICO, JPEG with its library) to ask each whether it knows the file.
QImage readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage picture(const QString& name, qreal devicePixelRatio)
{
    ensureResources();
    const bool twice = devicePixelRatio > 1.0;
    // Names are looked up as given; a name with a path in it finds nothing under pictures/.
    if (name.isEmpty() || name.contains('/'))
        return {};
    QImage image = readPng(":/tidyglow/pictures/" + name + (twice ? "@2x.png" : ".png"));
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(twice ? 2.0 : 1.0);
    return image;
}

QIcon programIcon()
{
#ifdef Q_OS_WIN
    // The program file's own icon group, which Windows shows for the program everywhere else.
    if (QIcon icon = win32::mainIcon(); !icon.isNull())
        return icon;
#endif
    ensureResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(readPng(QString(":/tidyglow/icons/tidyglow-%1.png").arg(size))));
    return icon;
}

} // namespace assets
