#include "toolkit/image.h"

#include "toolkit/paintclip.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

const QImage& TImage::Bitmap() const
{
    return m_bitmap.picture();
}

void TImage::setBitmap(const QImage& bitmap)
{
    m_bitmap = TLazyPicture(bitmap);
    Repaint();
}

void TImage::setBitmapSource(std::function<QImage()> source)
{
    m_bitmap = TLazyPicture(std::move(source));
    Repaint();
}

void TImage::prepare() const
{
    m_bitmap.make();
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
    if (m_bitmap.isEmpty() || outsideClip(painter, localRect()))
        return;
    const QImage& bitmap = m_bitmap.picture();
    if (bitmap.isNull())
        return;
    const QRectF target = fitRect(bitmap.deviceIndependentSize(), localRect());
    const QTransform device = painter.deviceTransform();
    if (device.type() <= QTransform::TxTranslate && target.size() == QSizeF(bitmap.size())) {
        // Unscaled and only moved (a GIF frame in its box): Qt puts such a picture at the nearest
        // whole device pixel whether asked to smooth it or not. Placed there as a plain copy it
        // gives the same pixels without the span-by-span path, which also wakes Qt's helper
        // threads for every frame.
        const QPointF at = device.map(target.topLeft());
        painter.drawImage(QPointF(qRound(at.x()) - device.dx(), qRound(at.y()) - device.dy()), bitmap);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, bitmap);
}

} // namespace toolkit
