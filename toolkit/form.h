#pragma once
// The window host: a frameless window with per-pixel alpha that draws a control tree and routes
// the mouse to it (press, click, double click, enter, leave) and the keyboard (Tab, arrows,
// Return and space, through the focus chain), and shows the tree to assistive technology.
#include "toolkit/accessibility.h"
#include "toolkit/control.h"
#include "toolkit/focus.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace toolkit {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The root of the control tree; it always has the window's client size.
    TControl& root() { return m_root; }
    void setClientSize(int width, int height);

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }

    TWindowState WindowState() const;
    void setWindowState(TWindowState state);

    // Moves the window with the pointer until the button that pressed is released, keeping the
    // point pressed under the pointer.
    void StartWindowDrag();
    // Shows the window centred on its screen, and prepares what its first frame draws.
    void showCentred();
    bool Close() { return close(); }

    // Runs after docking has been redone for a new client size, and the layout pass with it.
    std::function<void()> OnResize;
    // What the window does when its client size changes: the layout pass, then OnResize. Code
    // that changes what docking gives the content (showing a docked panel) runs it as well.
    void Resize();
    std::function<void()> OnActivate;
    // Runs when the window begins to close.
    std::function<void()> OnClose;

    // A press asked for a window drag, which starts with the next movement.
    bool dragPending() const { return m_dragPending; }
    // The window follows the pointer by itself (where the window manager does not move it).
    bool draggingByItself() const { return m_manualDrag; }
    // Where the pointer is over, as the tree sees it (for tests and hover tracking).
    TControl* hovered() const { return m_hovered; }
    // Delivers mouse input at a point in client coordinates, as the window system would.
    void mouseMoveAt(const QPointF& point);
    void mousePressAt(const QPointF& point, Qt::MouseButton button, bool doubleClick = false);
    void mouseReleaseAt(const QPointF& point, Qt::MouseButton button);
    // The pointer moved to `global` on the screen with `buttons` held.
    void mouseMoveGlobal(const QPointF& point, const QPointF& global, Qt::MouseButtons buttons);
    void mouseLeft();

    // The keyboard focus among the controls, and the tree as assistive technology sees it.
    TFocusChain& focus() { return m_focus; }
    TAccessibility& accessibility() { return *m_accessibility; }
    // Null while the window is being destroyed.
    TAccessibility* accessibilityOrNull() { return m_accessibility.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setHovered(TControl* control);

    TControl m_root;
    TControl* m_hovered = nullptr;
    TControl* m_pressed = nullptr;
    // The press being handled, for a drag it asks for.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPointF m_pressGlobal;
    // A drag asked for by a press starts with the first movement while its button is held, so
    // that the window manager does not swallow the second click of a double click. It ends
    // when that button is released.
    bool m_dragPending = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPointF m_dragPressGlobal;
    QPoint m_dragWindowOrigin;
    bool m_manualDrag = false;

    TFocusChain m_focus{m_root};
    std::unique_ptr<TAccessibility> m_accessibility;
};

} // namespace toolkit
