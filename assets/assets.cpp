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

QString assetFilePath(const QString& name, const QString& extension)
{
    return QString::fromStdString(platform::userTempFolder().path) + name + "." + extension;
}

struct MediaFiles::State {
    platform::OpenedTempFolder folder;
    struct Staged {
        std::string path;
        platform::StagedFile file;
        std::string error; // the message of the failure that stopped staging here
    };
    std::vector<Staged> files;
    bool published = false;
};

MediaFiles::MediaFiles() : m_state(std::make_unique<State>()) {}
MediaFiles::MediaFiles(MediaFiles&&) noexcept = default;
MediaFiles& MediaFiles::operator=(MediaFiles&&) noexcept = default;
MediaFiles::~MediaFiles() = default;

namespace {

std::string cannotCreate(const std::string& path, const std::string& reason)
{
    return "Cannot create file \"" + path + "\". " + reason;
}

std::string messageOf(const std::string& path, const platform::WriteOutcome& outcome)
{
    switch (outcome.status) {
    case platform::WriteStatus::Ok:
        break;
    case platform::WriteStatus::CannotCreate:
        return cannotCreate(path, outcome.message);
    case platform::WriteStatus::WriteFailed:
        return "Stream write error";
    }
    return {};
}

} // namespace

MediaFiles MediaFiles::stage(const std::vector<File>& files)
{
    MediaFiles media;
    State& s = *media.m_state;
    s.folder = platform::OpenedTempFolder::open();
    for (const File& f : files) {
        const std::string fileName = (f.name + "." + f.extension).toStdString();
        State::Staged staged{s.folder.path() + fileName, {}, {}};
        try {
            const QByteArray bytes = mediaBytes(f.name);
            if (!s.folder.problem().empty()) {
                staged.error = cannotCreate(staged.path, s.folder.problem());
            } else {
                // The bytes lie in the program image, where they stay until the file is published.
                staged.file = s.folder.stage(fileName, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            }
        } catch (const AssetError& error) {
            staged.error = error.what();
        }
        // The start-up stops at the first file that fails: none after it is written, also where
        // staging already writes the file under its name (Windows).
        const bool failed = !staged.error.empty() || staged.file.stagingFailed();
        s.files.push_back(std::move(staged));
        if (failed)
            break;
    }
    return media;
}

QString MediaFiles::folderPath() const
{
    return QString::fromStdString(m_state->folder.path());
}

void MediaFiles::publish()
{
    State& s = *m_state;
    for (State::Staged& staged : s.files) {
        if (staged.error.empty() && !s.published)
            staged.error = messageOf(staged.path, staged.file.publish());
        if (!staged.error.empty()) {
            s.published = true;
            throw AssetError(staged.error);
        }
    }
    s.published = true;
}

void extractResource(const QString& name, const QString& extension)
{
    MediaFiles::stage({{name, extension}}).publish();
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
