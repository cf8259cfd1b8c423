#pragma once
// The window redraws only the area a change touches (a GIF frame, a line of text), but it walks
// the whole control tree to do so; a control whose box lies wholly outside the area skips its
// drawing, which for a text means its whole layout.
#include <QPainter>
#include <QRectF>

namespace toolkit {

// Whether nothing of `box` (in the painter's current coordinates, with a pixel more on each
// side for antialiased edges) lies inside the painter's clip.
inline bool outsideClip(const QPainter& painter, const QRectF& box)
{
    return painter.hasClipping() && !painter.clipBoundingRect().intersects(box.adjusted(-1, -1, 1, 1));
}

} // namespace toolkit
