// The font look-up ahead of the first label: see fontlookup.h.
#include "toolkit/fontlookup.h"

#include "platform/threadpriority.h"
#include "toolkit/label.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <condition_variable>
#include <mutex>
#include <system_error>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <dlfcn.h>
#endif

namespace toolkit {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Set once an application object has its display: Qt's font list can be read from then on.
struct ApplicationReady {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool ready = false;
};

ApplicationReady& applicationReady()
{
    static ApplicationReady state;
    return state;
}

void setApplicationReady(bool ready)
{
    ApplicationReady& state = applicationReady();
    {
        const std::lock_guard lock(state.mutex);
        state.ready = ready;
    }
    state.changed.notify_all();
}

// Runs inside the application object's construction, once it has connected to its display
// (Qt calls its start-up routines there), and again as it goes. A text-only application has no
// fonts to list.
void noteApplicationReady()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName().isEmpty())
        return;
    setApplicationReady(true);
    qAddPostRoutine([] { setApplicationReady(false); });
}
Q_COREAPP_STARTUP_FUNCTION(noteApplicationReady)
#endif

} // namespace

bool lookUpFonts(std::stop_token stop)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // fontconfig comes with Qt's GUI library; its initialisation may run on any thread, and a
    // second call (Qt's own) returns at once once it is done.
    auto* init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init)
        return false;
    init();
    ApplicationReady& state = applicationReady();
    std::unique_lock lock(state.mutex);
    if (!state.changed.wait(lock, stop, [&state] { return state.ready; }))
        return false;
    lock.unlock();
    // Qt's font database may be read from any thread; the first reading fills it.
    (void)TLabel::fontFamilies();
    return true;
#else
    (void)stop;
    return false;
#endif
}

std::jthread lookUpFontsAhead()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (dlsym(RTLD_DEFAULT, "FcInit")) {
        try {
            std::jthread thread(lookUpFonts);
            platform::keepOffCallersProcessor(thread.native_handle());
            return thread;
        } catch (const std::system_error&) {
        }
    }
#endif
    return {};
}

} // namespace toolkit
