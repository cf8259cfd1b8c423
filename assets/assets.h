#pragma once
// The program's own media, compiled into it with Qt's resource system and looked up by name.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace assets {

// Raised when the program carries no resource of that name ("Resource %s not found"), when an
// asset file cannot be created ("Cannot create file "%s". %s") or written ("Stream write error").
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes of one of the nine named media resources: "DISK", "DOUBLE", "GAMING", "PIE", "GEAR",
// "STATUS", "FOUND", "FIXED", "COMPLETE". Throws AssetError for any other name.
QByteArray resourceData(const QString& name);

// Media resources on their way into the temporary folder as name + "." + extension, byte for
// byte, in two steps. stage() writes each file where no reader sees it yet; publish() then gives
// the files their names in their order, each replacing the file of that name in one step. So a
// reader of a name (the players, another copy of the program, the next start) only ever sees a
// whole file, and a program that ends between the two steps leaves nothing behind.
class MediaFiles {
public:
    struct File {
        QString name;
        QString extension;
    };
    // Opens the temporary folder and stages the files in their order, up to the first that
    // fails; its error waits for publish(). Throws nothing.
    static MediaFiles stage(const std::vector<File>& files);

    // The folder's path, with its trailing separator.
    QString folderPath() const;

    // Puts the staged files in place in their order, up to the first that failed, then throws
    // its AssetError: the files before it are in place and the later ones are not written. Once
    // done, calling it again does nothing (or throws the same error).
    void publish();

    MediaFiles(MediaFiles&&) noexcept;
    MediaFiles& operator=(MediaFiles&&) noexcept;
    ~MediaFiles();

private:
    MediaFiles();
    struct State;
    std::unique_ptr<State> m_state;
};

// Writes resource `name` to the temporary folder as name + "." + extension (both steps of
// MediaFiles at once). Throws AssetError with the messages above.
void extractResource(const QString& name, const QString& extension);

// Where extractResource writes name + "." + extension: the private temporary folder's path
// followed directly by the file name. GifAc and SesCal read the files from the same paths.
QString assetFilePath(const QString& name, const QString& extension);

// Lottie (Bodymovin) JSON texts of the two animated images.
QByteArray gaugeLottie();
QByteArray completeLottie();

// A picture of the window by name, drawn for the given device pixel ratio (a 2x version where
// one exists; the returned image carries its devicePixelRatio). Names: "status", "ram",
// "registry", "drives", "gaming" (64 x 64 sidebar pictograms), "emblem" (32 x 32 title-bar icon),
// and the nine 24 x 24 pictures of the title-bar image list in their order: "close",
// "close-hover", "maximise", "maximise-hover", "minimise", "minimise-hover", "restore",
// "restore-hover", "about". A null image for an unknown name.
QImage picture(const QString& name, qreal devicePixelRatio = 1.0);

// The program's emblem as a window icon, in the desktop's sizes from 16 to 128 pixels. Window
// managers and switchers draw window icons at 128 pixels or less (and desktops that show more
// take the installed theme icon); the 256-pixel one would hold 72 % of the pixels, and decoding
// it and handing it to the window manager took two thirds of the icon's 7 ms.
// On Windows: the sizes of the program file's own icon group "MAINICON" instead.
QIcon programIcon();

} // namespace assets
