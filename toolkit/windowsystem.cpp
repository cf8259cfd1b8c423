#include "toolkit/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if TIDYGLOW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace toolkit::windowsystem {

#if TIDYGLOW_HAVE_XCB
namespace {

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                          &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window manager announces that it moves windows on request; asked once.
bool windowManagerMoves(xcb_connection_t* c, xcb_window_t root, xcb_atom_t moveResize)
{
    static const bool supported = [&] {
        const xcb_atom_t supportedAtom = atom(c, "_NET_SUPPORTED");
        const auto cookie = xcb_get_property(c, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, 4096);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, cookie, nullptr), &std::free);
        if (!reply || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i)
            if (atoms[i] == moveResize)
                return true;
        return false;
    }();
    return supported;
}

// Ends the program's window like a close when another client destroys it.
class DestroyWatch final : public QAbstractNativeEventFilter {
public:
    explicit DestroyWatch(QWidget* window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !m_window)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (destroyed->window != static_cast<xcb_window_t>(m_window->internalWinId()))
            return false;
        // Qt destroys its own windows too (closing, re-creating); by the time this runs those
        // have hidden the window or given it a new id.
        QTimer::singleShot(0, m_window, [window = m_window, id = destroyed->window] {
            if (window && window->isVisible() && static_cast<xcb_window_t>(window->internalWinId()) == id)
                window->close();
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace
#endif

bool handOverDrag(QWidget* window, QPointF pressGlobal, Qt::MouseButton button)
{
#if TIDYGLOW_HAVE_XCB
    if (xcb_connection_t* c = x11Connection()) {
        // The window manager's move request takes the press's place and button, so it keeps
        // the point pressed under the pointer and ends when that button is released.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_atom_t moveResize = atom(c, "_NET_WM_MOVERESIZE");
        if (moveResize == XCB_ATOM_NONE || !windowManagerMoves(c, root, moveResize))
            return false;
        std::uint32_t xButton = 0;
        switch (button) {
        case Qt::LeftButton: xButton = 1; break;
        case Qt::MiddleButton: xButton = 2; break;
        case Qt::RightButton: xButton = 3; break;
        default: return false;
        }
        const QPointF native = pressGlobal * window->devicePixelRatioF();
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window->winId());
        message.type = moveResize;
        message.data.data32[0] = static_cast<std::uint32_t>(qRound(native.x()));
        message.data.data32[1] = static_cast<std::uint32_t>(qRound(native.y()));
        message.data.data32[2] = 8; // move
        message.data.data32[3] = xButton;
        message.data.data32[4] = 1; // asked for by an application
        // The window manager can only take the pointer once we let go of it.
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
        return true;
    }
#else
    // Without X11 the drag is handed over from wherever the pointer is, whatever its button.
    (void)pressGlobal;
    (void)button;
#endif
    // A Wayland compositor alone can move a window; it takes the drag from where the pointer is.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && window->windowHandle())
        return window->windowHandle()->startSystemMove();
    return false;
}

void closeWhenDestroyedByOthers(QWidget* window)
{
#if TIDYGLOW_HAVE_XCB
    if (x11Connection()) {
        auto* watch = new DestroyWatch(window);
        qApp->installNativeEventFilter(watch);
        QObject::connect(window, &QObject::destroyed, qApp, [watch] {
            qApp->removeNativeEventFilter(watch);
            delete watch;
        });
    }
#else
    (void)window;
#endif
}

} // namespace toolkit::windowsystem
