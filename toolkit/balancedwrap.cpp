#include "toolkit/balancedwrap.h"

#include <QRectF>

namespace toolkit {

namespace {

qreal wrappedHeight(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

} // namespace

qreal balancedWrapWidth(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    const qreal height = wrappedHeight(text, metrics, width);
    if (text.isEmpty() || height <= metrics.height() * 1.5)
        return width; // one line (or none): nothing to balance
    // Narrowing never lowers the number of lines, so the narrowest width that keeps it is found
    // by halving the interval; a few tenths of a pixel is close enough.
    qreal fits = width, tooNarrow = 0;
    while (fits - tooNarrow > 0.25) {
        const qreal middle = (fits + tooNarrow) / 2;
        if (wrappedHeight(text, metrics, middle) <= height)
            fits = middle;
        else
            tooNarrow = middle;
    }
    return fits;
}

} // namespace toolkit
