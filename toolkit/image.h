#pragma once
#include "toolkit/control.h"

#include <QImage>

namespace toolkit {

// Shows a bitmap fitted into its box with the aspect ratio kept, centred. A bitmap that carries
// a device pixel ratio above 1 is drawn at that resolution on high-density screens.
class TImage : public TControl {
public:
    using TControl::TControl;
    const QImage& Bitmap() const { return m_bitmap; }
    void setBitmap(const QImage& bitmap);

    // The box the bitmap is drawn in, in local coordinates.
    static QRectF fitRect(const QSizeF& picture, const QRectF& box);

protected:
    void paint(QPainter& painter) const override;

private:
    QImage m_bitmap;
};

} // namespace toolkit
