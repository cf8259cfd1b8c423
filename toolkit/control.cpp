/*
 * Keeps a tree of controls in which each parent owns its children and positions are relative to
 * the parent. Changes of size, alignment, margins or visibility lead to docking, which may resize
 * children and so dock theirs in turn. Repaint requests climb to the root, whose handler receives
 * the area. Painting goes through children from first to last and hit testing from last to first,
 * so the topmost control gets the mouse.
 */
#include "toolkit/control.h"

#include <QPainter>

namespace toolkit {

TControl::TControl(TControl* parent, QString name) : m_name(std::move(name)), m_parent(parent)
{
    // The parent's unique_ptr takes this object over, so a control with a parent must be created
    // with new and not deleted elsewhere.
    if (parent)
        parent->m_children.emplace_back(this);
}

TControl::~TControl() = default;

void TControl::setX(float x)
{
    setPosition(x, m_y);
}

void TControl::setY(float y)
{
    setPosition(m_x, y);
}

void TControl::setPosition(float x, float y)
{
    if (x == m_x && y == m_y)
        return;
    Repaint(); // where it was
    m_x = x;
    m_y = y;
    Repaint();
}

void TControl::setSize(float width, float height)
{
    // Docking can ask for a negative size when margins and earlier siblings use up more than the
    // parent has.
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    if (width == m_width && height == m_height)
        return;
    Repaint(); // where it was
    m_width = width;
    m_height = height;
    sizeChanged();
    realign();
    // When the parent is itself docking its children, this call returns at once through its
    // m_aligning flag.
    if (m_align != TAlignLayout::None)
        parentRealign();
    Repaint();
}

void TControl::setBounds(float x, float y, float width, float height)
{
    setPosition(x, y);
    setSize(width, height);
}

QPointF TControl::absolutePosition() const
{
    QPointF p(m_x, m_y);
    for (const TControl* c = m_parent; c; c = c->m_parent)
        p += QPointF(c->m_x, c->m_y);
    return p;
}

void TControl::setAlign(TAlignLayout align)
{
    m_align = align;
    // Runs for None as well, so the siblings take up the space a formerly docked control held.
    parentRealign();
}

void TControl::setMargins(const TMargins& margins)
{
    m_margins = margins;
    parentRealign();
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Under a hidden ancestor nothing is reported yet; the ancestor's own setVisible() reports it
    // later through notifyShown().
    if (visible && isShown())
        notifyShown();
    if (m_align != TAlignLayout::None)
        parentRealign();
    Repaint();
}

bool TControl::sizesDeferred() const
{
    const TControl* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root->m_sizesDeferred;
}

void TControl::performLayout()
{
    if (!m_visible)
        return;
    // The pending mark is not cleared here: if fitSize() leaves it set, the next pass runs
    // fitSize() again.
    if ((m_sizePending || sizeOutgrown()) && !sizeWaits())
        fitSize();
    // By index: a child's new size redocks its siblings but never adds or removes one.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->performLayout();
}

void TControl::prepareShown() const
{
    if (!m_visible)
        return;
    prepare();
    for (const auto& child : m_children)
        child->prepareShown();
}

void TControl::notifyShown()
{
    // Does not test this control's own visibility; the callers have done so before the call.
    becameShown();
    for (const auto& child : m_children)
        if (child->m_visible)
            child->notifyShown();
}

void TControl::setOpacity(float opacity)
{
    m_opacity = opacity;
    Repaint();
}

bool TControl::isShown() const
{
    for (const TControl* c = this; c; c = c->m_parent)
        if (!c->m_visible)
            return false;
    return true;
}

float TControl::absoluteOpacity() const
{
    float opacity = m_opacity;
    for (const TControl* c = m_parent; c; c = c->m_parent)
        opacity *= c->m_opacity;
    return opacity;
}

void TControl::Repaint()
{
    TControl* root = this;
    while (root->m_parent)
        root = root->m_parent;
    // Only the root's handler is consulted, so one set on a control lower in the tree is not
    // called.
    if (root->m_repaintHandler)
        root->m_repaintHandler(QRectF(absolutePosition(), QSizeF(m_width, m_height)));
}

void TControl::parentRealign()
{
    if (m_parent)
        m_parent->realign();
}

void TControl::realign()
{
    // Resizing a docked child calls back into this method through parentRealign(); the flag stops
    // that recursion.
    if (m_aligning)
        return;
    m_aligning = true;
    // What is left of the parent once the docked siblings before have taken their share.
    float left = 0, top = 0, right = m_width, bottom = m_height;
    const auto dock = [&](TAlignLayout kind) {
        for (const auto& child : m_children) {
            TControl& c = *child;
            if (c.m_align != kind || !c.m_visible)
                continue;
            const TMargins& m = c.m_margins;
            switch (kind) {
            case TAlignLayout::Top:
                c.setBounds(left + m.left, top + m.top, right - left - m.left - m.right, c.m_height);
                // With top at 0, margins of 5 and a height of 20, the child sits at 5 and the next
                // one starts from 30. The height is read after setBounds(), so a change made in
                // sizeChanged() counts.
                top += m.top + c.m_height + m.bottom;
                break;
            case TAlignLayout::Bottom:
                c.setBounds(left + m.left, bottom - m.bottom - c.m_height,
                            right - left - m.left - m.right, c.m_height);
                // The first Bottom child lies lowest and later ones stack above it.
                bottom -= m.top + c.m_height + m.bottom;
                break;
            case TAlignLayout::Left:
                c.setBounds(left + m.left, top + m.top, c.m_width, bottom - top - m.top - m.bottom);
                left += m.left + c.m_width + m.right;
                break;
            case TAlignLayout::Right:
                c.setBounds(right - m.right - c.m_width, top + m.top, c.m_width,
                            bottom - top - m.top - m.bottom);
                right -= m.left + c.m_width + m.right;
                break;
            case TAlignLayout::Client:
                // Client takes nothing from the remaining area, so several Client children cover
                // the same rectangle.
                c.setBounds(left + m.left, top + m.top, right - left - m.left - m.right,
                            bottom - top - m.top - m.bottom);
                break;
            case TAlignLayout::Center:
                // Keeps the control's size and ignores its margins: 40 wide in a remaining 100
                // starts 30 from the left edge.
                c.setPosition(left + (right - left - c.m_width) / 2, top + (bottom - top - c.m_height) / 2);
                break;
            case TAlignLayout::None:
                break;
            }
        }
    };
    // Top and bottom first, then the sides in the height they leave, then the rest.
    for (TAlignLayout kind : {TAlignLayout::Top, TAlignLayout::Bottom, TAlignLayout::Left,
                              TAlignLayout::Right, TAlignLayout::Client, TAlignLayout::Center})
        dock(kind);
    m_aligning = false;
}

void TControl::paint(QPainter&) const {}

void TControl::paintTree(QPainter& painter) const
{
    if (!m_visible)
        return;
    painter.save();
    painter.translate(m_x, m_y);
    // The painter already carries the ancestors' opacity, so 0.5 inside 0.5 draws at 0.25;
    // restore() undoes it for the next sibling.
    painter.setOpacity(painter.opacity() * m_opacity);
    paint(painter);
    for (const auto& child : m_children)
        child->paintTree(painter);
    painter.restore();
}

TControl* TControl::controlAt(const QPointF& point)
{
    // A control covers [0, width) x [0, height): its far edges belong to its neighbours.
    const bool inside = point.x() >= 0 && point.x() < Width() && point.y() >= 0 && point.y() < Height();
    if (!m_visible || !inside)
        return nullptr;
    // Later children are drawn over earlier ones, so the search starts from the last.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        TControl& child = **it;
        if (TControl* hit = child.controlAt(point - QPointF(child.m_x, child.m_y)))
            return hit;
    }
    // Children are tried even when this control takes no mouse events; null then lets the caller
    // go on to the sibling beneath.
    return m_hitTest ? this : nullptr;
}

} // namespace toolkit
