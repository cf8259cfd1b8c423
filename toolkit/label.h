#pragma once
#include "toolkit/control.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>

#include <optional>
#include <thread>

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
    QFont font() const;
    // Loads the font at the label's size; on screen, it also
    // draws the text once off screen so that Qt caches its glyphs. The label's first drawing
    // then loads nothing.
    void prepare() const override;

    // The font families every label asks for, first match wins.
    static QStringList fontFamilies();
    // The first text measured waits for the system's font configuration to be read (some 60
    // files) and for Qt's list of the installed fonts, which together cost about as much as
    // connecting to the display. Called before the application object is made, this starts a
    // thread that reads the configuration while the application connects and lists the fonts
    // once it has its display, while the window is being built; the first label finds both
    // ready, or waits only for what is left. The thread keeps off the processor of the thread
    // that starts it, which goes on to connect. It reads the application's font list:
    // stop and join it before the application object goes. An empty thread where there is no
    // such configuration or no thread to be had.
    static std::jthread lookUpFontsAhead();
    // That thread's work: true once the fonts are listed, false when stopped before any
    // application had its display, or where there is no such configuration.
    static bool lookUpFonts(std::stop_token stop);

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
    // Draws the text with the painter's settings as they stand.
    void drawText(QPainter& painter) const;
    // The text drawn opaque, for drawing it translucent: Qt draws translucent text span by
    // span and lends long runs of spans to its thread pool, which on a window's first frame
    // costs more in starting threads than it saves. The picture is drawn with the painter's
    // opacity instead, to the same pixels. It is made for where the label's corner falls
    // within a device pixel (`fraction`), since that decides how the glyphs are drawn, and
    // stands `offset` device pixels from the device pixel of that corner.
    struct TextPicture {
        QImage image;
        QPointF fraction;
        QPoint offset;
        qreal ratio = 0;
    };
    // Makes the picture for a label whose corner stands at `corner` in device pixels.
    void makePicture(QPointF corner, qreal ratio) const;
    // Draws the text from its picture; false where the painter does more than move and scale
    // by the device's pixel ratio.
    bool drawFromPicture(QPainter& painter) const;

    mutable TextPicture m_picture;

    QString m_text;
    // What is drawn: the text, or its lines that reach the window's bottom edge where the rest
    // would be below it (see fitSize()). Readers of Text() always get the whole text.
    QString m_shownText;
    QRgb m_color = 0xFF000000;
    float m_fontSize = 12;
    Qt::Alignment m_horzAlign = Qt::AlignLeft;
    bool m_autoSize = true;
    bool m_measuring = false;
    mutable std::optional<QFont> m_font;
    mutable QString m_glyphsDrawnFor;
};

} // namespace toolkit
