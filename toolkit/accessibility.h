#pragma once
// The control tree as assistive technology sees it, through Qt's accessibility framework: the
// window's own interface (installed with QAccessible::installFactory) has one QAccessibleInterface
// per exposed control below it, so AT-SPI on Linux and UI Automation on Windows both read it.
//
// What is exposed: a label is static text named by its text; a control given a role with
// describe() shows with that role; pictures, animations and plain containers are decorative and
// left out, their exposed descendants standing in their place. A button or a page tab is named
// by the text of its labels unless given a name, and hides them. Siblings come in reading order:
// top to bottom, then left to right. A hidden control stays in the tree, marked invisible.
//
// What is announced: a change of name (a label's new text), of visibility or of selection is
// sent once the change has settled, at the next turn of the event loop; the keyboard focus at
// once. Nothing is built or kept in step until assistive technology asks for the tree, and
// nothing is sent while none listens.
#include <QAccessible>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace toolkit {

class TControl;
class TForm;

// What a control is to assistive technology.
struct TAccessibleInfo {
    QAccessible::Role role = QAccessible::NoRole;
    // The name a screen reader speaks; empty: the text of the control's labels (a list or a
    // group has none then).
    std::function<QString()> name;
    // For an entry of a list: whether it is the chosen one (the open page tab).
    std::function<bool()> selected;
};

class TAccessibility {
public:
    explicit TAccessibility(TForm& form);
    ~TAccessibility();
    TAccessibility(const TAccessibility&) = delete;
    TAccessibility& operator=(const TAccessibility&) = delete;

    // Gives a control its role (and its name or selection); NoRole hides it and what it holds.
    void describe(TControl* control, TAccessibleInfo info);

    // The interface of an exposed control, or null.
    QAccessibleInterface* interfaceOf(const TControl* control);
    // The exposed controls right below `parent` (null: below the window), in reading order.
    std::vector<TControl*> exposedChildren(const TControl* parent);

    // Something in the tree was drawn anew: a name, a visibility or a selection may have changed.
    void contentChanged();
    // The keyboard focus moved to `control` (null: to no control).
    void focusChanged(TControl* control);
    // Presses an exposed control as a click does, once the current event has been handled; a
    // hidden control is not pressed.
    void press(TControl* control);

    // Makes the window's interface known to Qt; done once per process by the first window.
    static void installFactory();
    // Sends this window's events to `sink` instead of to the platform (a test's listener);
    // they then count as listened to. Null gives them back to the platform.
    void setEventSink(std::function<void(QAccessibleEvent*)> sink) { m_eventSink = std::move(sink); }

private:
    struct Node;
    class ControlInterface;
    friend class ControlInterface;

    bool listening() const;
    void build();
    void clear();
    void refresh();
    void send(QAccessibleEvent& event);
    Node* nodeOf(const TControl* control);
    QString nameOf(const Node& node) const;
    bool selectedOf(const Node& node) const;

    TForm& m_form;
    std::map<const TControl*, TAccessibleInfo> m_described;
    // The mirror of the exposed controls, built when first asked for.
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<Node*> m_top;
    bool m_built = false;
    bool m_refreshQueued = false;
    std::function<void(QAccessibleEvent*)> m_eventSink;
};

} // namespace toolkit
