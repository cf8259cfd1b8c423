#pragma once
// The keyboard focus of a control tree: which tab stop holds it, Tab and Shift+Tab through the
// shown tab stops, arrow keys inside a list, Return and space pressing the focused control
// through its OnClick, and the focus ring, drawn only once the keyboard has been used.
#include <Qt>

#include <functional>
#include <vector>

class QPainter;

namespace toolkit {

class TControl;

class TFocusChain {
public:
    explicit TFocusChain(TControl& root) : m_root(root) {}

    // The control that holds the focus, or null. It may be hidden meanwhile; it then takes no keys.
    TControl* focused() const { return m_focused; }
    // Whether the ring shows: the keyboard has moved or used the focus since the last mouse press.
    bool ringVisible() const { return m_ringVisible; }
    // The shown tab stops in the order Tab visits them.
    std::vector<TControl*> stops() const;

    // Up and Down move the focus between the tab stops that are children of `list`.
    void addVerticalList(const TControl* list) { m_lists.push_back(list); }

    // Tab (forward) or Shift+Tab: the next or previous shown tab stop, round the end; from no
    // focus, the first or the last. Returns false when there is no shown tab stop.
    bool tab(bool forward);
    // Arrows inside a list, and Return, Enter or space on the focused control. Returns whether
    // the key was used. Held keys do not repeat a press.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    // A mouse press on `hit` (null: on no control): the ring goes, and a tab stop pressed on, or
    // holding the control pressed on, takes the focus without showing it.
    void mousePressed(TControl* hit);

    // Draws the ring around the focused control; `painter` stands at the root of the tree.
    void paintRing(QPainter& painter) const;

    // Runs after the focus moved to another control.
    std::function<void(TControl* control)> onFocusChanged;

private:
    void setFocus(TControl* control, bool ringVisible);
    const TControl* listOf(const TControl* control) const;

    TControl& m_root;
    TControl* m_focused = nullptr;
    bool m_ringVisible = false;
    std::vector<const TControl*> m_lists;
};

} // namespace toolkit
