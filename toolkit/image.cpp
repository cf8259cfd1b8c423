#include "toolkit/image.h"

#include "toolkit/paintclip.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

const QImage& TImage::Bitmap() const
{
    prepare();
    return m_bitmap;
}

void TImage::setBitmap(const QImage& bitmap)
{
    m_source = nullptr;
    m_bitmap = bitmap;
    Repaint();
}

void TImage::setBitmapSource(std::function<QImage()> source)
{
    m_source = std::move(source);
    m_bitmap = QImage();
    Repaint();
}

void TImage::prepare() const
{
    if (!m_source)
        return;
    const auto source = std::move(m_source);
    m_source = nullptr;
    m_bitmap = source();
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
    if ((m_bitmap.isNull() && !m_source) || outsideClip(painter, localRect()))
        return;
    prepare();
    if (m_bitmap.isNull())
        return;
    const QRectF target = fitRect(m_bitmap.deviceIndependentSize(), localRect());
    const QTransform device = painter.deviceTransform();
    if (device.type() <= QTransform::TxTranslate && target.size() == QSizeF(m_bitmap.size())) {
        // Unscaled and only moved (a GIF frame in its box): Qt puts such a picture at the nearest
        // whole device pixel whether asked to smooth it or not. Placed there as a plain copy it
        // gives the same pixels without the span-by-span path, which also wakes Qt's helper
        // threads for every frame.
        const QPointF at = device.map(target.topLeft());
        painter.drawImage(QPointF(qRound(at.x()) - device.dx(), qRound(at.y()) - device.dy()), m_bitmap);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_bitmap);
}

} // namespace toolkit
