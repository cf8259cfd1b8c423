#pragma once
// Where the window goes on its screen when it is first shown.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace toolkit {

// The top left corner for a window of `size` in a screen's available `area`. Centred when it
// fits. When it does not, the title bar stays on screen with all its buttons: a window too tall
// keeps its top at the top of the area, a window too wide keeps its right edge, where the buttons
// sit, at the right of the area (its left part goes off screen instead).
QPoint windowPlacement(const QRect& area, const QSize& size);

} // namespace toolkit
