/*
 * Fills the control's local rectangle with one colour, alpha included, and repaints only when a
 * different colour is set.
 */
#include "toolkit/rectangle.h"

#include <QPainter>

namespace toolkit {

void TRectangle::setFillColor(QRgb argb)
{
    if (argb == m_fill)
        return;
    m_fill = argb;
    Repaint();
}

void TRectangle::paint(QPainter& painter) const
{
    painter.fillRect(localRect(), QColor::fromRgba(m_fill));
}

} // namespace toolkit
