#include "toolkit/label.h"

#include "toolkit/paintclip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>
#include <system_error>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <dlfcn.h>
#endif

namespace toolkit {

TLabel::TLabel(TControl* parent, QString name) : TControl(parent, std::move(name))
{
    setHitTest(false);
}

QStringList TLabel::fontFamilies()
{
    // Segoe UI where the system has it; Open Sans, close to it in metrics, everywhere else.
    return {QStringLiteral("Segoe UI"), QStringLiteral("Open Sans")};
}

std::thread TLabel::readFontConfigurationAhead()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // fontconfig comes with Qt's GUI library; its initialisation may run on any thread, and a
    // second call (Qt's own) returns at once once it is done.
    if (auto* init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit"))) {
        try {
            return std::thread(init);
        } catch (const std::system_error&) {
        }
    }
#endif
    return {};
}

QFont TLabel::font() const
{
    QFont f;
    f.setFamilies(fontFamilies());
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    return f;
}

void TLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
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
    Repaint();
}

void TLabel::setFontSize(float size)
{
    m_fontSize = size;
    fitToText();
    Repaint();
}

void TLabel::setHorzAlign(Qt::Alignment align)
{
    m_horzAlign = align;
    Repaint();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

void TLabel::sizeChanged()
{
    fitToText();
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
    const QFontMetricsF metrics(font());
    float height = 0;
    if (m_text.isEmpty() || Width() <= 0) {
        height = static_cast<float>(std::ceil(metrics.height()));
    } else {
        const QRectF box = metrics.boundingRect(QRectF(0, 0, Width(), 1e6),
                                                Qt::TextWordWrap | m_horzAlign, m_text);
        height = static_cast<float>(std::ceil(std::max(box.height(), metrics.height())));
    }
    setHeight(height);
}

void TLabel::paint(QPainter& painter) const
{
    if (m_text.isEmpty() || Width() <= 0 || outsideClip(painter, localRect()))
        return;
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(m_color));
    painter.drawText(localRect(), static_cast<int>(Qt::TextWordWrap | m_horzAlign | Qt::AlignVCenter),
                     m_text);
}

} // namespace toolkit
