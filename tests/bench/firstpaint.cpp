// Benchmark: time from the start of main() to the end of the window's first paint, for the
// program's window ("tidyglow"), for a bare frameless Qt window of the same size ("bare"), and
// for that bare window drawing the two lines of text the program's first frame shows ("text").
// Prints paint_ms (wall time from main()) and paint_cpu_ms (the process's processor time, all
// its threads, from its start, loading included), read when that paint has ended. Not a test;
// run it with scripts/bench/first-paint.sh, which repeats it and prints the medians.
#include "barewindow.h"
#include "main/appform.h"
#include "toolkit/fontlookup.h"
#include "toolkit/label.h"
#include "toolkit/realclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>

namespace {

QElapsedTimer sinceStart;

// Reports the end of the first paint of the widget it watches, then quits.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [] {
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("paint_ms=%.2f paint_cpu_ms=%.2f\n", static_cast<double>(sinceStart.nsecsElapsed()) / 1e6,
                            static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    sinceStart.start();
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    const bool bare = text || (argc > 1 && std::strcmp(argv[1], "bare") == 0);
    // The program's own start-up order (app/main.cpp): this thread claimed as Qt's main thread,
    // then the fonts looked up and the window's files made while Qt connects.
    if (!bare)
        (void)QThread::currentThread();
    std::jthread fontLookup = bare ? std::jthread() : toolkit::lookUpFontsAhead();
    std::optional<tidyglow::AppFormServices> services;
    if (!bare)
        services = tidyglow::AppFormServices::system();
    QApplication app(argc, argv);
    const auto endFontLookup = qScopeGuard([&fontLookup] {
        fontLookup.request_stop();
        if (fontLookup.joinable())
            fontLookup.join();
    });
    FirstPaint probe;
    toolkit::RealClock clock;
    std::unique_ptr<QWidget> window;
    if (text) {
        window = std::make_unique<bench::TextWindow>();
    } else if (bare) {
        window = std::make_unique<bench::BareWindow>();
    } else {
        services->startCollectors = nullptr;
        window = std::make_unique<tidyglow::TAppForm>(clock, std::move(*services));
    }
    window->installEventFilter(&probe);
    if (bare)
        window->show();
    else
        static_cast<tidyglow::TAppForm*>(window.get())->showCentred();
    return QApplication::exec();
}
