/*
 * Keeps text as a picture that draw() places on whole device pixels, so moving the text by whole
 * pixels reuses it. A change to the text itself goes unnoticed here, so clear() has to be called
 * for it.
 */
#include "toolkit/translucenttext.h"

#include <QPainter>

#include <cmath>

namespace toolkit {

void TranslucentText::make(QPointF corner, qreal ratio, const QRectF& box, const DrawOpaque& draw)
{
    const QPointF fraction(corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y()));
    // With fraction 0.25, ratio 2 and a box from -1.5 to 8.5, the device span is -2.75 to 17.25,
    // so the offset is -3 and the image 21 pixels wide.
    const QRectF device(fraction + box.topLeft() * ratio, box.size() * ratio);
    const QPoint offset(static_cast<int>(std::floor(device.left())), static_cast<int>(std::floor(device.top())));
    const QSize size(static_cast<int>(std::ceil(device.right())) - offset.x(),
                     static_cast<int>(std::ceil(device.bottom())) - offset.y());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(fraction - QPointF(offset));
        painter.scale(ratio, ratio);
        draw(painter);
    }
    // Set only after painting: a painter opened on an image with this ratio would scale by it as
    // well, applying it twice.
    image.setDevicePixelRatio(ratio);
    m_image = std::move(image);
    m_fraction = fraction;
    m_offset = offset;
    m_ratio = ratio;
}

bool TranslucentText::draw(QPainter& painter, const std::function<QRectF()>& box, const DrawOpaque& drawOpaque)
{
    const QTransform transform = painter.deviceTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio)
        return false;
    const QPointF corner(transform.dx(), transform.dy());
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    if (m_image.isNull() || m_ratio != ratio || m_fraction != corner - whole)
        make(corner, ratio, box(), drawOpaque);
    painter.save();
    painter.setWorldTransform(QTransform());
    // Even without a world transform the painter scales by the device's ratio, so the position in
    // device pixels is divided by it.
    painter.drawImage((whole + QPointF(m_offset)) / ratio, m_image);
    painter.restore();
    return true;
}

} // namespace toolkit
