/*
 * Draws one picture from a borrowed list, looked up by index at each paint, fitted and centred in
 * the control.
 */
#include "toolkit/glyph.h"

#include "toolkit/image.h"
#include "toolkit/imagelist.h"

#include <QPainter>

namespace toolkit {

TGlyph::TGlyph(TControl* parent, QString name) : TControl(parent, std::move(name))
{
    setHitTest(false);
}

void TGlyph::setImages(const TImageList* images)
{
    // Only the pointer is kept, so the list must outlive its use here.
    m_images = images;
    Repaint();
}

void TGlyph::setImageIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    Repaint();
}

void TGlyph::prepare() const
{
    // An index of -1 passed on would make every picture in the list.
    if (m_images && m_index >= 0)
        m_images->prepare(m_index);
}

void TGlyph::paint(QPainter& painter) const
{
    if (!m_images)
        return;
    const QImage picture = m_images->picture(m_index);
    // Index -1 or one past the end lands here.
    if (picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(TImage::fitRect(picture.deviceIndependentSize(), localRect()), picture);
}

} // namespace toolkit
