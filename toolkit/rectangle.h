#pragma once
#include "toolkit/control.h"

#include <QColor>

namespace toolkit {

// A rectangle with a solid fill, no outline and square corners.
class TRectangle : public TControl {
public:
    using TControl::TControl;
    QRgb FillColor() const { return m_fill; }
    void setFillColor(QRgb argb);

protected:
    void paint(QPainter& painter) const override;

private:
    QRgb m_fill = 0xFFE0E0E0;
};

} // namespace toolkit
