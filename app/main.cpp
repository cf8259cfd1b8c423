// Process entry: the application object, the window, the message loop and the exit code.
#include "assets/assets.h"
#include "main/appform.h"
#include "toolkit/messagedialog.h"
#include "toolkit/realclock.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

// Without a display Qt would abort; say why in one sentence instead.
bool displayAvailable()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fputs("Tidyglow needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidyglow"));
    // Names the installed desktop entry, so that task bars show its name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(TIDYGLOW_APP_ID));
    QApplication::setWindowIcon(assets::programIcon());

    toolkit::RealClock clock;
    std::unique_ptr<tidyglow::TAppForm> form;
    try {
        form = std::make_unique<tidyglow::TAppForm>(clock, tidyglow::AppFormServices::system());
    } catch (const std::exception& error) {
        toolkit::showApplicationError(QString::fromUtf8(error.what()));
        return 1;
    }
    form->showCentred();
    QApplication::exec();
    return 0;
}
