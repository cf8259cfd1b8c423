#include "toolkit/image.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

void TImage::setBitmap(const QImage& bitmap)
{
    m_bitmap = bitmap;
    Repaint();
}

QRectF TImage::fitRect(const QSizeF& picture, const QRectF& box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const qreal scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF size = picture * scale;
    return {box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
            size.width(), size.height()};
}

void TImage::paint(QPainter& painter) const
{
    if (m_bitmap.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitRect(m_bitmap.deviceIndependentSize(), localRect()), m_bitmap);
}

} // namespace toolkit
