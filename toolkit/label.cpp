#include "toolkit/label.h"

#include "toolkit/balancedwrap.h"
#include "toolkit/paintclip.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>


namespace toolkit {

namespace {

// Word-wrapped, vertically centred; the label adds its horizontal alignment.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignVCenter;

// A text up to this length is measured and drawn whole. A longer one (a folder path of 50 KB
// in the Drives list phase, a new one every 10 ms) is laid out from its start only as far as
// the window reaches, in pieces of this length and growing: Qt analyses a whole string before
// it breaks it into lines, so handing it the whole text would cost in proportion to it.
constexpr qsizetype kWholeTextLength = 2048;
// A line that ends this close to the end of a piece may break differently in the whole text.
constexpr qsizetype kBreakContext = 64;

} // namespace

TLabel::TLabel(TControl* parent, QString name) : TControl(parent, std::move(name))
{
    setHitTest(false);
}

QStringList TLabel::fontFamilies()
{
    // Segoe UI where the system has it; Open Sans, close to it in metrics, everywhere else.
    // Only an installed family is asked for: a family the system lacks has Qt work out that
    // family's substitutes first (a millisecond, for every size). With neither installed,
    // the system's substitute for Segoe UI stands in.
    static const QStringList families = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* family : {"Segoe UI", "Open Sans"}) {
            if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
                return QStringList{QString::fromLatin1(family)};
        }
        return QStringList{QStringLiteral("Segoe UI"), QStringLiteral("Open Sans")};
    }();
    return families;
}

QFont TLabel::font() const
{
    if (!m_font) {
        QFont f;
        f.setFamilies(fontFamilies());
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
        f.setWeight(QFont::Normal);
        f.setStyle(QFont::StyleNormal);
        m_font = f;
    }
    return *m_font;
}

void TLabel::prepare() const
{
    // Measuring makes Qt load the face at this size; the label's font keeps it loaded.
    (void)QFontMetricsF(font()).height();
    if (!isShown() || Width() <= 0 || Height() <= 0)
        return;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // A translucent label makes the picture it is drawn from (which renders its glyphs).
    if (absoluteOpacity() < 1.0f) {
        if (m_picture.isEmpty()) {
            m_picture.make(absolutePosition() * ratio, ratio, pictureBox(), [this](QPainter& p) { drawText(p); });
            m_glyphsDrawnFor = m_text;
        }
        return;
    }
    // Drawing the text once off screen renders its glyphs into Qt's cache for the face, so
    // that drawing it in the window only copies them.
    if (m_glyphsDrawnFor != m_text) {
        QImage scratch((localRect().size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(ratio);
        scratch.fill(Qt::transparent);
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawText(painter);
        m_glyphsDrawnFor = m_text;
    }
}

void TLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shownText = text;
    m_lineWidth = 0;
    m_picture.clear();
    const bool free = Align() == TAlignLayout::None || Align() == TAlignLayout::Center;
    if (m_autoSize && free && text.isEmpty())
        setWidth(0);
    fitToText();
    Repaint();
}

void TLabel::setFontColor(QRgb argb)
{
    if (argb == m_color)
        return;
    m_color = argb;
    m_picture.clear();
    Repaint();
}

void TLabel::setFontSize(float size)
{
    m_fontSize = size;
    m_font.reset();
    m_picture.clear();
    fitToText();
    Repaint();
}

void TLabel::setHorzAlign(Qt::Alignment align)
{
    m_horzAlign = align;
    m_picture.clear();
    Repaint();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

void TLabel::setBalancedLines(bool balanced)
{
    m_balanced = balanced;
    m_lineWidth = 0;
    m_picture.clear();
    fitToText();
    Repaint();
}

void TLabel::sizeChanged()
{
    m_picture.clear();
    // Taking the height of the text changes the size without a refit.
    if (!m_measuring) {
        m_lineWidth = 0;
        fitToText();
    }
}

void TLabel::becameShown()
{
    if (sizePending())
        fitToText();
}

bool TLabel::sizeWaits() const
{
    return Align() == TAlignLayout::None && sizesDeferred();
}

bool TLabel::sizeOutgrown() const
{
    // A text measured only as far as the window reached needs more once the window reaches
    // further (it grew, or the label moved up).
    return m_shownText.size() < m_text.size() && visibleHeight() > Height();
}

qreal TLabel::visibleHeight() const
{
    const TControl* root = this;
    while (root->Parent())
        root = root->Parent();
    return root->Height() - absolutePosition().y();
}

TLabel::ShownLines TLabel::linesWithin(qreal limit) const
{
    QTextOption option(m_horzAlign);
    option.setWrapMode(QTextOption::WordWrap);
    for (qsizetype piece = kWholeTextLength;; piece *= 2) {
        const bool whole = piece >= m_text.size();
        QTextLayout layout(whole ? m_text : m_text.left(piece), font());
        layout.setTextOption(option);
        layout.beginLayout();
        ShownLines shown;
        bool enough = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(Width());
            const qsizetype end = line.textStart() + line.textLength();
            if (!whole && end > piece - kBreakContext)
                break; // this line needs a longer piece
            shown.length = end;
            shown.height += line.height();
            if (shown.height >= limit) {
                enough = true;
                break;
            }
        }
        layout.endLayout();
        if (whole || enough)
            return shown;
    }
}

void TLabel::fitToText()
{
    if (!m_autoSize)
        return;
    switch (Align()) {
    case TAlignLayout::Left:
    case TAlignLayout::Right:
    case TAlignLayout::Client:
        return;
    case TAlignLayout::None:
    case TAlignLayout::Center:
    case TAlignLayout::Top:
    case TAlignLayout::Bottom:
        break;
    }
    // Off screen, the text is measured when the label comes on screen: the first text of a
    // size has Qt load the face at that size (a millisecond or more), which a hidden label
    // need not spend on the window's first frame. A free label in a window not shown yet is
    // measured by the layout pass that runs once the window has asked to be shown.
    if (!isShown() || sizeWaits()) {
        setSizePending();
        return;
    }
    fitSize();
}

void TLabel::fitSize()
{
    setSizePending(false);
    m_measuring = true;
    const QFontMetricsF metrics(font());
    float height = 0;
    m_shownText = m_text;
    if (m_text.isEmpty() || Width() <= 0) {
        height = static_cast<float>(std::ceil(metrics.height()));
    } else if (m_text.size() <= kWholeTextLength) {
        const QRectF box = metrics.boundingRect(QRectF(0, 0, Width(), 1e6),
                                                Qt::TextWordWrap | m_horzAlign, m_text);
        height = static_cast<float>(std::ceil(std::max(box.height(), metrics.height())));
        m_lineWidth = m_balanced ? balancedWrapWidth(m_text, metrics, Width()) : 0;
    } else {
        // Lines past the window's bottom edge could not be seen: the label ends with the
        // first line that reaches it, and draws the lines up to there.
        const ShownLines shown = linesWithin(visibleHeight());
        if (shown.length < m_text.size())
            m_shownText = m_text.left(shown.length);
        height = static_cast<float>(std::ceil(std::max(shown.height, metrics.height())));
    }
    setHeight(height);
    m_measuring = false;
}

void TLabel::paint(QPainter& painter) const
{
    if (m_text.isEmpty() || Width() <= 0 || outsideClip(painter, localRect()))
        return;
    if (painter.opacity() < 1.0
        && m_picture.draw(painter, [this] { return pictureBox(); }, [this](QPainter& opaque) { drawText(opaque); }))
        return;
    drawText(painter);
}

int TLabel::textFlags() const
{
    // Lines cut at the window's edge stand where they stand in the whole text: from the top.
    if (m_shownText.size() < m_text.size())
        return static_cast<int>(Qt::TextWordWrap | Qt::AlignTop | m_horzAlign);
    return static_cast<int>(kTextFlags | m_horzAlign);
}

void TLabel::drawText(QPainter& painter) const
{
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(m_color));
    painter.drawText(textBox(), textFlags(), m_shownText);
}

QRectF TLabel::textBox() const
{
    QRectF box = localRect();
    const qreal spare = box.width() - m_lineWidth;
    if (m_lineWidth <= 0 || spare <= 0)
        return box;
    if (m_horzAlign & Qt::AlignHCenter)
        return box.adjusted(spare / 2, 0, -spare / 2, 0);
    if (m_horzAlign & Qt::AlignRight)
        return box.adjusted(spare, 0, 0, 0);
    return box.adjusted(0, 0, -spare, 0);
}

QRectF TLabel::pictureBox() const
{
    // Glyphs may pass the label's box (overhangs, a word longer than the width), and
    // antialiasing touches a pixel more on each side.
    const QRectF text = QFontMetricsF(font()).boundingRect(textBox(), textFlags(), m_shownText);
    return localRect().united(text).adjusted(-1, -1, 1, 1);
}

} // namespace toolkit
