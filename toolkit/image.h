#pragma once
#include "toolkit/control.h"
#include "toolkit/lazypicture.h"

#include <QImage>

#include <functional>

namespace toolkit {

// Shows a bitmap fitted into its box with the aspect ratio kept, centred. A bitmap that carries
// a device pixel ratio above 1 is drawn at that resolution on high-density screens.
class TImage : public TControl {
public:
    using TControl::TControl;
    const QImage& Bitmap() const;
    void setBitmap(const QImage& bitmap);
    // A bitmap made by `source` when it is first drawn or asked for, or by prepare(): a
    // picture that is not seen at first costs nothing before the window shows.
    void setBitmapSource(std::function<QImage()> source);
    void prepare() const override;

    // The box the bitmap is drawn in, in local coordinates.
    static QRectF fitRect(const QSizeF& picture, const QRectF& box);

protected:
    void paint(QPainter& painter) const override;

private:
    TLazyPicture m_bitmap;
};

} // namespace toolkit
