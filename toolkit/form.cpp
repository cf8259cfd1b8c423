#include "toolkit/form.h"

#include "toolkit/placement.h"
#include "toolkit/windowsystem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace toolkit {

TForm::TForm(QWidget* parent) : QWidget(parent), m_root(nullptr, QStringLiteral("root"))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // Until the window is first shown, labels may measure their text when first needed.
    m_root.setSizesDeferred(true);
    TAccessibility::installFactory();
    m_accessibility = std::make_unique<TAccessibility>(*this);
    m_focus.onFocusChanged = [this](TControl* control) { m_accessibility->focusChanged(control); };
    // Only the area that changed is drawn again; a pixel more on each side covers antialiased
    // edges. What changed may also be news for assistive technology.
    m_root.setRepaintHandler([this](const QRectF& area) {
        update(area.toAlignedRect().adjusted(-1, -1, 1, 1));
        m_accessibility->contentChanged();
    });
    windowsystem::closeWhenDestroyedByOthers(this);
}

TForm::~TForm()
{
    m_root.setRepaintHandler({});
    m_focus.onFocusChanged = nullptr;
    m_accessibility.reset();
}

void TForm::setClientSize(int width, int height)
{
    resize(width, height);
    m_root.setSize(static_cast<float>(width), static_cast<float>(height));
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::setWindowState(TWindowState state)
{
    if (state == WindowState())
        return;
    switch (state) {
    case TWindowState::wsNormal:
        showNormal();
        break;
    case TWindowState::wsMinimized:
        showMinimized();
        break;
    case TWindowState::wsMaximized:
        showMaximized();
        break;
    }
}

void TForm::StartWindowDrag()
{
    if (m_pressButton == Qt::NoButton)
        return;
    m_dragPending = true;
    m_dragButton = m_pressButton;
    m_dragPressGlobal = m_pressGlobal;
    m_dragWindowOrigin = pos();
}

void TForm::showCentred()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        move(windowPlacement(screen->availableGeometry(), size()));
    }
    show();
    // The window system takes some milliseconds to map the window and ask for its first
    // frame; the sizes, pictures and fonts that frame needs are made meanwhile instead of after.
    m_root.performLayout();
    m_root.prepareShown();
}

void TForm::showEvent(QShowEvent* event)
{
    m_root.setSizesDeferred(false);
    QWidget::showEvent(event);
}

void TForm::paintEvent(QPaintEvent* event)
{
    // Drawn (shown, or grabbed while hidden), the window needs every size settled.
    m_root.setSizesDeferred(false);
    m_root.performLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Each rectangle of the area is drawn under a clip of its own. Under a clip of several
    // rectangles Qt draws pictures and translucent fills span by span and hands long runs of
    // spans to its thread pool: a GIF frame redrawn with the text line under it woke two
    // threads. Controls outside a rectangle skip their drawing there.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_root.paintTree(painter);
    }
    painter.setClipRegion(event->region());
    m_focus.paintRing(painter);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    m_root.setSize(static_cast<float>(size.width()), static_cast<float>(size.height()));
    Resize();
}

void TForm::Resize()
{
    m_root.performLayout();
    if (OnResize)
        OnResize();
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && OnActivate)
        OnActivate();
    return QWidget::event(event);
}

// Tab and Shift+Tab walk our own focus chain; the window has no child widgets to walk.
bool TForm::focusNextPrevChild(bool next)
{
    return m_focus.tab(next);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (m_focus.keyPress(event->key(), event->modifiers(), event->isAutoRepeat()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TForm::setHovered(TControl* control)
{
    if (control == m_hovered)
        return;
    TControl* old = m_hovered;
    m_hovered = control;
    if (old && old->OnMouseLeave)
        old->OnMouseLeave();
    if (control && control->OnMouseEnter)
        control->OnMouseEnter();
}

void TForm::mouseMoveAt(const QPointF& point)
{
    m_root.performLayout();
    setHovered(m_root.controlAt(point));
}

void TForm::mousePressAt(const QPointF& point, Qt::MouseButton button, bool doubleClick)
{
    m_root.performLayout();
    TControl* hit = m_root.controlAt(point);
    setHovered(hit);
    m_pressed = hit;
    m_focus.mousePressed(hit);
    if (!hit)
        return;
    QPointer<TForm> alive(this);
    m_pressButton = button;
    m_pressGlobal = mapToGlobal(point);
    if (hit->OnMouseDown)
        hit->OnMouseDown(static_cast<int>(button));
    if (!alive)
        return;
    m_pressButton = Qt::NoButton;
    if (doubleClick && hit->OnDblClick)
        hit->OnDblClick();
}

void TForm::mouseReleaseAt(const QPointF& point, Qt::MouseButton button)
{
    if (button == m_dragButton) {
        m_dragPending = false;
        m_manualDrag = false;
        m_dragButton = Qt::NoButton;
    }
    TControl* pressed = m_pressed;
    m_pressed = nullptr;
    m_root.performLayout();
    TControl* hit = m_root.controlAt(point);
    if (pressed && pressed == hit && hit->OnClick)
        hit->OnClick();
}

void TForm::mouseLeft()
{
    setHovered(nullptr);
}

void TForm::mousePressEvent(QMouseEvent* event)
{
    mousePressAt(event->position(), event->button());
}

void TForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressAt(event->position(), event->button(), true);
}

void TForm::mouseReleaseEvent(QMouseEvent* event)
{
    mouseReleaseAt(event->position(), event->button());
}

void TForm::mouseMoveEvent(QMouseEvent* event)
{
    mouseMoveGlobal(event->position(), event->globalPosition(), event->buttons());
}

void TForm::mouseMoveGlobal(const QPointF& point, const QPointF& global, Qt::MouseButtons buttons)
{
    if (m_dragPending && (buttons & m_dragButton)) {
        m_dragPending = false;
        // The window manager moves the window where it can take the drag exactly; elsewhere
        // the window follows the pointer by itself.
        m_manualDrag = !windowsystem::handOverDrag(this, m_dragPressGlobal, m_dragButton);
        if (!m_manualDrag) {
            m_pressed = nullptr;
            m_dragButton = Qt::NoButton;
        }
    }
    if (m_manualDrag && (buttons & m_dragButton)) {
        move(m_dragWindowOrigin + (global - m_dragPressGlobal).toPoint());
        return;
    }
    mouseMoveAt(point);
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (OnClose)
        OnClose();
    QWidget::closeEvent(event);
}

void TForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseLeft();
}

} // namespace toolkit
