#pragma once
#include "toolkit/control.h"
#include "toolkit/translucenttext.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace toolkit {

// A text label, word-wrapped and vertically centred, with automatic size: docked top or bottom
// it takes the height of its text; free, it keeps its width, wraps within it and takes the
// height of the wrapped text (growing downwards), and an empty text drops its width to 0;
// docked left or right it keeps its size. A text taller than the window is measured and drawn
// only down to the window's bottom edge, so a long one costs no more than the window can show;
// the label then ends with the line that reaches that edge. The text is measured once it is on screen: a label
// whose text changes while it is hidden is measured when it shows, and a free label in a window
// not yet shown by the layout pass once the window is shown or drawn. Until then its size
// reads as it was.
class TLabel : public TControl {
public:
    TLabel(TControl* parent, QString name);

    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    QRgb FontColor() const { return m_color; }
    void setFontColor(QRgb argb);
    float FontSize() const { return m_fontSize; }
    void setFontSize(float size);
    Qt::Alignment HorzAlign() const { return m_horzAlign; }
    void setHorzAlign(Qt::Alignment align);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    // Wrapped lines of about equal length: a text one word too long for its line sets that word
    // with some of the words before it, not alone on a line of its own. The lines and so the
    // label's height stay as they are. Meant for a short line of display text: measuring it
    // costs a dozen layouts of the text.
    void setBalancedLines(bool balanced);
    QFont font() const;
    // Loads the font at the label's size; on screen, it also
    // draws the text once off screen so that Qt caches its glyphs. The label's first drawing
    // then loads nothing.
    void prepare() const override;

    // The font families every label asks for, first match wins.
    static QStringList fontFamilies();

protected:
    void paint(QPainter& painter) const override;
    void sizeChanged() override;
    void becameShown() override;
    void fitSize() override;
    bool sizeWaits() const override;
    bool sizeOutgrown() const override;

private:
    void fitToText();
    // From the label's top edge to the window's bottom edge: how much of it can be seen.
    qreal visibleHeight() const;
    // The text's first lines at the label's width, up to the first that reaches `limit`.
    struct ShownLines {
        qsizetype length = 0; // of the text they hold
        qreal height = 0;
    };
    ShownLines linesWithin(qreal limit) const;
    int textFlags() const;
    // Where the text is set: the label's box, narrowed to the balanced lines' width.
    QRectF textBox() const;
    // Draws the text with the painter's settings as they stand.
    void drawText(QPainter& painter) const;
    // The box the text's picture covers: the label's, and glyphs passing it.
    QRectF pictureBox() const;
    // Translucent, the label is drawn from a picture of its text (toolkit/translucenttext.h).
    mutable TranslucentText m_picture;

    QString m_text;
    // What is drawn: the text, or its lines that reach the window's bottom edge where the rest
    // would be below it (see fitSize()). Readers of Text() always get the whole text.
    QString m_shownText;
    QRgb m_color = 0xFF000000;
    float m_fontSize = 12;
    Qt::Alignment m_horzAlign = Qt::AlignLeft;
    bool m_autoSize = true;
    bool m_balanced = false;
    // The balanced lines' width, worked out with the height; 0 sets the text in the full width.
    qreal m_lineWidth = 0;
    bool m_measuring = false;
    mutable std::optional<QFont> m_font;
    mutable QString m_glyphsDrawnFor;
};

} // namespace toolkit
