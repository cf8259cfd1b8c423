#pragma once
// The control tree the window is made of: named controls with docking, margins, float
// geometry, visibility, opacity that multiplies down the tree and mouse transparency.
//
// Names in this layer: what the window's code takes from the framework this layer stands in
// for keeps that framework's spelling, so a handler reads like the window's design: properties
// as a getter and a setter (`Width()`, `setWidth()`, `ImageIndex()`, `setImageIndex()`), events
// as `OnClick`, `OnTimer`, and the operations `LoadFromFile`, `Play`, `stop`, `Start`, `Repaint`,
// `StartWindowDrag`, `Close`. Everything that is ours alone follows Qt's style, in camelCase
// (`setRepaintHandler`, `isPlaying`, `decodedFrames`, `mousePressAt`).
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace toolkit {

enum class TAlignLayout { None, Top, Left, Right, Bottom, Client, Center };

struct TMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class TControl {
public:
    // The parent owns the new control; it is appended after the parent's other children, so it
    // is docked after them and drawn over them.
    TControl(TControl* parent, QString name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const QString& Name() const { return m_name; }
    TControl* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<TControl>>& children() const { return m_children; }

    float X() const { return m_x; }
    float Y() const { return m_y; }
    // Sizes are read as they stand: reading changes nothing. A size that follows content
    // (a label's text) may still wait for the layout pass; see performLayout().
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setX(float x);
    void setY(float y);
    void setPosition(float x, float y);
    void setWidth(float width) { setSize(width, m_height); }
    void setHeight(float height) { setSize(m_width, height); }
    void setSize(float width, float height);
    void setBounds(float x, float y, float width, float height);
    QRectF localRect() const { return {0, 0, m_width, m_height}; }
    // Top-left corner in the coordinates of the root of the tree.
    QPointF absolutePosition() const;

    TAlignLayout Align() const { return m_align; }
    void setAlign(TAlignLayout align);
    const TMargins& Margins() const { return m_margins; }
    void setMargins(const TMargins& margins);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    float Opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    // Own opacity times that of every ancestor: what the control is drawn with.
    float absoluteOpacity() const;
    // A control that takes no mouse events passes them to the control beneath it.
    bool HitTest() const { return m_hitTest; }
    void setHitTest(bool hitTest) { m_hitTest = hitTest; }
    // Visible, and so are all its ancestors: the control is on screen.
    bool isShown() const;

    // A tab stop takes the keyboard focus (toolkit/focus.h); Tab visits the shown ones by
    // ascending TabOrder, equal orders in the order of the tree.
    bool TabStop() const { return m_tabStop; }
    void setTabStop(bool tabStop) { m_tabStop = tabStop; }
    int TabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int button)> OnMouseDown; // Qt::MouseButton value
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // Asks the window to draw the control's area again. The root of the tree forwards the area,
    // in its own coordinates, to its window.
    void Repaint();
    void setRepaintHandler(std::function<void(const QRectF&)> handler) { m_repaintHandler = std::move(handler); }

    // Draws the control and its visible children; `painter` stands at this control's parent.
    void paintTree(QPainter& painter) const;
    // The deepest shown control at `point` (in this control's coordinates) that takes mouse
    // events, or null.
    TControl* controlAt(const QPointF& point);

    // Redoes the docking of the children for the current size.
    void realign();

    // The layout pass: works out every size still waiting in the shown part of the tree (see
    // sizeWaits()) or outgrown (sizeOutgrown()), parents before children, docking following each. The window runs it before
    // it paints, hit-tests the mouse or runs its resize handler; a tree without a window runs
    // it where it needs its sizes settled.
    void performLayout();

    // Set on the root of a tree while its window has not been shown yet: free controls whose
    // size follows their content (labels) then leave working it out to the layout pass that
    // runs once the window is shown or drawn, so that a window not yet on the screen does not
    // load fonts to measure text it has not drawn.
    void setSizesDeferred(bool deferred) { m_sizesDeferred = deferred; }
    bool sizesDeferred() const;

    // Makes ready what drawing the control needs (decoded pictures, loaded fonts), so that its
    // first drawing spends no time on it. Drawing does it by itself where this has not run.
    // Sizes are the layout pass's: run it first.
    virtual void prepare() const {}
    // prepare() for the control and every descendant that is on screen with it.
    void prepareShown() const;

protected:
    // Draws the control's own content in local coordinates, the opacity already set.
    virtual void paint(QPainter& painter) const;
    virtual void sizeChanged() {}
    // The control has just come on screen (it or an ancestor was made visible).
    virtual void becameShown() {}
    // Marks the size as still to be worked out by fitSize(), which the layout pass runs.
    void setSizePending(bool pending = true) { m_sizePending = pending; }
    bool sizePending() const { return m_sizePending; }
    virtual void fitSize() {}
    // Whether a pending size must wait even for the layout pass (a free label in a window not
    // shown yet).
    virtual bool sizeWaits() const { return false; }
    // Whether a size worked out earlier no longer fits what surrounds the control (a text
    // measured only as far as the window reached, which now reaches further).
    virtual bool sizeOutgrown() const { return false; }
    // Asks the parent to dock its children again (a docked control changed size or visibility).
    void parentRealign();

private:
    // Tells the control and its visible descendants that they came on screen.
    void notifyShown();

    QString m_name;
    TControl* m_parent;
    std::vector<std::unique_ptr<TControl>> m_children;
    float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    TAlignLayout m_align = TAlignLayout::None;
    TMargins m_margins;
    bool m_visible = true;
    float m_opacity = 1.0f;
    bool m_hitTest = true;
    bool m_tabStop = false;
    int m_tabOrder = 0;
    bool m_aligning = false;
    bool m_sizePending = false;
    bool m_sizesDeferred = false;
    std::function<void(const QRectF&)> m_repaintHandler;
};

} // namespace toolkit
