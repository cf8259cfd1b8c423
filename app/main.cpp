// Process entry: the application object, the window, the message loop and the exit code.
#include "assets/assets.h"
#include "main/appform.h"
#include "toolkit/fontlookup.h"
#include "toolkit/messagedialog.h"
#include "toolkit/realclock.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

namespace {

// What the user reads when no window can be opened, whether no display is named or the one
// named does not answer.
constexpr const char* kNoDisplay =
    "Tidyglow needs a graphical display, and none could be opened (set DISPLAY or WAYLAND_DISPLAY to a running one).\n";

bool displayNamed()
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

// While the application object connects to the display, Qt's messages are held back: when no
// platform can be opened Qt ends the process with a fatal message, which becomes our one
// sentence and exit code 1; otherwise the messages held are passed on afterwards.
QList<std::pair<QtMsgType, QString>>* g_heldMessages = nullptr;

void holdStartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    if (g_heldMessages)
        g_heldMessages->append({type, message});
}

} // namespace

// Start-up, in the order it runs and why each step stands where it does:
//  1. No display named: say so and end with 1, before anything is started or written.
//  2. This thread is claimed as Qt's main thread: Qt takes the first thread that makes one of
//     its objects for it, and the threads started next make Qt objects (the staging thread
//     reads with QFile) before the application object exists.
//  3. The font look-up thread (toolkit/fontlookup.h): before the application object, so
//     that the font configuration is read while the application connects to the display; it
//     lists Qt's fonts once the application has its display.
//  4. AppFormServices::system(): starts reading the version block, staging the media files and
//     decoding the first frame of the first animation on a thread of its own, also while the
//     application connects; nothing is put in place before the window is made.
//  5. The application object, with Qt's messages held back: a display that cannot be opened
//     ends the run with our one sentence and exit code 1.
//  6. The window: building its tree, FormCreate (which waits for step 4's files and puts them
//     in place, or throws their error, shown as the "Application Error" box, exit code 1; its
//     GIF player is given the frame decoded ahead) and FormResize. Inside it, GifPlayer is
//     declared after the tree so that it goes first, and TimerStart's first tick waits for the
//     first frame to settle (FirstPaint) so that the collectors do not take the processor from
//     the window system while it shows the window.
//  7. showCentred(): the window is asked to show, then the layout pass and the pictures and
//     fonts of its first frame are made while the window system maps it.
//  8. The event loop. Closing the window shuts the collectors' hand-over; nothing waits for
//     them. The font look-up is stopped and joined before the application object goes, since
//     it reads the application's font list.
int main(int argc, char** argv)
{
    if (!displayNamed()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // Before any thread is started that makes a Qt object.
    (void)QThread::currentThread();
    // The fonts are looked up while the application object connects to the display and while
    // the window is built (toolkit/fontlookup.h).
    std::jthread fontLookup = toolkit::lookUpFontsAhead();
    // So are the window's names read and its media files written.
    auto services = tidyglow::AppFormServices::system();
    // The program reads no command line: Qt sees only the program's name, so options meant for
    // Qt (-platform, -qwindowgeometry, -style, ...) change nothing.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};

    QList<std::pair<QtMsgType, QString>> held;
    g_heldMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(holdStartUpMessages);
    QApplication app(qtArgc, qtArgv);
    // The look-up reads the application's font list: it is over before the application goes.
    const auto endFontLookup = qScopeGuard([&fontLookup] {
        fontLookup.request_stop();
        if (fontLookup.joinable())
            fontLookup.join();
    });
    qInstallMessageHandler(previous);
    g_heldMessages = nullptr;
    for (const auto& [type, message] : held)
        qt_message_output(type, QMessageLogContext(), message);

    QApplication::setApplicationName(QStringLiteral("Tidyglow"));
    // Names the installed desktop entry, so that task bars show its name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(TIDYGLOW_APP_ID));
    // Qt lends long runs of drawn spans to the threads of its pool, which otherwise stay 30 s
    // after their last job. The window's drawing avoids such runs; should any come, the threads
    // end once they have had nothing to do for a second.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);

    toolkit::RealClock clock;
    std::unique_ptr<tidyglow::TAppForm> form;
    try {
        // The window gives the program's icon to the window manager once its first frame is up
        // (decoding its eight sizes would hold that frame up).
        form = std::make_unique<tidyglow::TAppForm>(clock, std::move(services));
    } catch (const std::exception& error) {
        QApplication::setWindowIcon(assets::programIcon());
        toolkit::showApplicationError(QString::fromUtf8(error.what()));
        return 1;
    }
    form->showCentred();
    QApplication::exec();
    return 0;
}
