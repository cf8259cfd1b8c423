#pragma once
// Word wrapping with balanced lines, as a typesetter sets a short centred line of display text.
#include <QFontMetricsF>
#include <QString>

namespace toolkit {

// The narrowest width, at most `width`, in which `text` still wraps (at word boundaries, as
// Qt::TextWordWrap does) into as few lines as it does in `width`. Set in that width and aligned
// within the full one, the lines come out about equally long: a text one word too long for its
// line no longer leaves that word alone on a line of its own. The text keeps its number of
// lines, so its height does not change. A text that fits on one line keeps its full width.
qreal balancedWrapWidth(const QString& text, const QFontMetricsF& metrics, qreal width);

} // namespace toolkit
