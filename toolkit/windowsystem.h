#pragma once
// What the window host needs from the window system beyond what Qt offers on every platform.
#include <QPointF>
#include <Qt>

class QWidget;

namespace toolkit::windowsystem {

// Asks the window manager to move `window` with the pointer until `button` is released, as if
// the drag had started at `pressGlobal` (the press's position on the screen), so that the point
// pressed stays under the pointer. Returns false where the window manager cannot take the drag
// exactly; the caller then moves the window itself.
bool handOverDrag(QWidget* window, QPointF pressGlobal, Qt::MouseButton button);

// Closes `window` when another program destroys its native window (on X11 any client may), so
// that the program ends as after a close rather than running on without a window.
void closeWhenDestroyedByOthers(QWidget* window);

} // namespace toolkit::windowsystem
