#include "toolkit/focus.h"

#include "toolkit/control.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <functional>

namespace toolkit {

namespace {

// The ring: a white line two pixels wide just inside the control's edge, so it stays within the
// area a redraw of the control covers and reads on every dark fill of the window.
constexpr QRgb kRingColour = 0xFFFFFFFF;
constexpr qreal kRingWidth = 2;
constexpr qreal kRingInset = 2;

// Every tab stop under `control`, hidden ones too, in the order Tab visits them.
std::vector<TControl*> allStops(TControl& root)
{
    std::vector<TControl*> stops;
    const std::function<void(TControl&)> collect = [&](TControl& control) {
        if (control.TabStop())
            stops.push_back(&control);
        for (const auto& child : control.children())
            collect(*child);
    };
    collect(root);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return stops;
}

} // namespace

std::vector<TControl*> TFocusChain::stops() const
{
    std::vector<TControl*> stops = allStops(m_root);
    std::erase_if(stops, [](const TControl* c) { return !c->isShown(); });
    return stops;
}

bool TFocusChain::tab(bool forward)
{
    // Hidden stops stay in the walk, so a focus that went out of sight still knows its place.
    const std::vector<TControl*> order = allStops(m_root);
    const std::size_t n = order.size();
    const auto at = std::find(order.begin(), order.end(), m_focused);
    // Without a focus, the walk starts just before the first stop, or just after the last.
    const std::size_t from = at != order.end() ? static_cast<std::size_t>(at - order.begin()) : (forward ? n - 1 : 0);
    for (std::size_t step = 1; step <= n; ++step) {
        TControl* next = order[forward ? (from + step) % n : (from + n - step) % n];
        if (next->isShown()) {
            setFocus(next, true);
            return true;
        }
    }
    return false;
}

const TControl* TFocusChain::listOf(const TControl* control) const
{
    if (!control)
        return nullptr;
    const TControl* parent = control->Parent();
    return std::find(m_lists.begin(), m_lists.end(), parent) != m_lists.end() ? parent : nullptr;
}

bool TFocusChain::keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!m_focused || !m_focused->isShown())
        return false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const TControl* list = listOf(m_focused);
        if (!list)
            return false;
        std::vector<TControl*> entries;
        for (TControl* c : stops())
            if (c->Parent() == list)
                entries.push_back(c);
        const auto at = std::find(entries.begin(), entries.end(), m_focused);
        if (at == entries.end())
            return false;
        const auto i = static_cast<std::size_t>(at - entries.begin());
        const std::size_t n = entries.size();
        setFocus(entries[key == Qt::Key_Down ? (i + 1) % n : (i + n - 1) % n], true);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (autoRepeat)
            return true;
        if (!m_ringVisible) {
            m_ringVisible = true;
            m_focused->Repaint();
        }
        // Exactly what a click on the control does; the handler may close the window.
        if (m_focused->OnClick) {
            const auto click = m_focused->OnClick;
            click();
        }
        return true;
    default:
        return false;
    }
}

void TFocusChain::mousePressed(TControl* hit)
{
    TControl* stop = hit;
    while (stop && !stop->TabStop())
        stop = stop->Parent();
    if (stop)
        setFocus(stop, false);
    else if (m_ringVisible) {
        m_ringVisible = false;
        if (m_focused)
            m_focused->Repaint();
    }
}

void TFocusChain::setFocus(TControl* control, bool ringVisible)
{
    TControl* old = m_focused;
    const bool ringWas = m_ringVisible;
    m_focused = control;
    m_ringVisible = ringVisible;
    if (old && ringWas && (old != control || !ringVisible))
        old->Repaint();
    if (control && ringVisible && (old != control || !ringWas))
        control->Repaint();
    if (old != control && onFocusChanged)
        onFocusChanged(control);
}

void TFocusChain::paintRing(QPainter& painter) const
{
    if (!m_ringVisible || !m_focused || !m_focused->isShown())
        return;
    const QRectF area(m_focused->absolutePosition(), QSizeF(m_focused->Width(), m_focused->Height()));
    const qreal half = kRingWidth / 2;
    const QRectF ring = area.adjusted(kRingInset + half, kRingInset + half, -kRingInset - half, -kRingInset - half);
    if (ring.isEmpty())
        return;
    painter.save();
    painter.setOpacity(1);
    painter.setPen(QPen(QColor::fromRgba(kRingColour), kRingWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ring);
    painter.restore();
}

} // namespace toolkit
