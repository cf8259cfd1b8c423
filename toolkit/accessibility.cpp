/*
 * Mirrors the control tree as Qt accessibility interfaces and reports changes in it as events. A
 * request through the window's interface reaches nodeOf or exposedChildren, which build the mirror
 * on first use; describe and the destructor tear it down through clear. Each node keeps both the
 * live control and the name, visibility and selection last recorded. contentChanged queues one
 * refresh, which compares that record with the controls and sends the differences. Queued work
 * runs in the window's event loop, so it needs that loop to turn.
 */
#include "toolkit/accessibility.h"

#include "toolkit/control.h"
#include "toolkit/focus.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

#include <QAccessibleWidget>
#include <QMetaObject>

#include <algorithm>

namespace toolkit {

namespace {

// Roles whose exposed descendants show below them; every other role is a leaf whose labels make
// its name.
bool holdsChildren(QAccessible::Role role)
{
    // The list has two effects: build walks below these roles, and nameOf gives them no name made
    // from labels. Adding a role here changes both.
    switch (role) {
    case QAccessible::PageTabList:
    case QAccessible::List:
    case QAccessible::Grouping:
    case QAccessible::ToolBar:
    case QAccessible::Pane:
    case QAccessible::Client:
        return true;
    default:
        return false;
    }
}

// Collects depth first, starting with the control itself, in child order rather than reading
// order. Visibility is not looked at, so a hidden label counts too. Labels "Sound", "" and "On"
// give "Sound On", as the empty one is skipped.
QString labelTexts(const TControl& control)
{
    QStringList texts;
    const std::function<void(const TControl&)> collect = [&](const TControl& c) {
        if (const auto* label = dynamic_cast<const TLabel*>(&c); label && !label->Text().isEmpty())
            texts << label->Text();
        for (const auto& child : c.children())
            collect(*child);
    };
    collect(control);
    return texts.join(QLatin1Char(' '));
}

// toAlignedRect rounds outwards so that the whole control is covered: a left edge at 10.4 with
// width 20.2 ends at 30.6 and becomes 10 to 31, 21 wide.
QRect screenRect(const TForm& form, const TControl& control)
{
    const QPointF topLeft = form.mapToGlobal(control.absolutePosition());
    return QRectF(topLeft, QSizeF(control.Width(), control.Height())).toAlignedRect();
}

// The window: its caption as name, the exposed controls as children.
class FormInterface : public QAccessibleWidget {
public:
    explicit FormInterface(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // Without a mirror this list is empty, so every index fails the check below and mirror()
        // is not dereferenced when null.
        const std::vector<TControl*> list = children();
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            return nullptr;
        return mirror()->interfaceOf(list[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers is enough because a node keeps one interface for as long as it lives.
        for (int i = 0, n = childCount(); i < n; ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Goes backwards, so where siblings overlap the later one in reading order is found. The
        // result is a direct child; going deeper takes a further childAt on it.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        TAccessibility* a = mirror();
        TControl* focused = a ? form()->focus().focused() : nullptr;
        return focused ? a->interfaceOf(focused) : nullptr;
    }

private:
    TForm* form() const { return static_cast<TForm*>(widget()); }
    // isValid comes first because form() may be used only while the window object still exists.
    TAccessibility* mirror() const { return isValid() ? form()->accessibilityOrNull() : nullptr; }
    std::vector<TControl*> children() const
    {
        TAccessibility* a = mirror();
        return a ? a->exposedChildren(nullptr) : std::vector<TControl*>{};
    }
};

// Null for other objects leaves them to the other factories Qt knows.
QAccessibleInterface* formInterfaceFactory(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TForm*>(object))
        return new FormInterface(form);
    return nullptr;
}

} // namespace

// One exposed control in the mirror. m_nodes owns the nodes, while parent and children are plain
// pointers among them. iface stays null until build has the whole tree; from then on Qt owns it,
// and id is the handle by which clear has it deleted.
struct TAccessibility::Node {
    TControl* control = nullptr;
    TAccessibleInfo info;
    Node* parent = nullptr;
    std::vector<Node*> children;
    ControlInterface* iface = nullptr;
    QAccessible::Id id = 0;
    // What assistive technology was last told.
    QString name;
    bool shown = false;
    bool selected = false;
};

// One exposed control. It has no QObject of its own; the mirror registers it with Qt and has Qt
// delete it when the mirror goes.
class TAccessibility::ControlInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ControlInterface(TAccessibility& owner, Node& node) : m_owner(owner), m_node(node) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner.m_form.windowHandle(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (auto it = m_node.children.rbegin(); it != m_node.children.rend(); ++it)
            if ((*it)->control->isShown() && (*it)->iface->rect().contains(x, y))
                return (*it)->iface;
        return nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        if (m_node.parent)
            return m_node.parent->iface;
        // A node without a parent sits directly below the window, so its parent is the interface
        // Qt holds for the form.
        return QAccessible::queryAccessibleInterface(&m_owner.m_form);
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_node.children.size())
            return nullptr;
        return m_node.children[static_cast<std::size_t>(index)]->iface;
    }
    int childCount() const override { return static_cast<int>(m_node.children.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < m_node.children.size(); ++i)
            if (m_node.children[i]->iface == child)
                return static_cast<int>(i);
        return -1;
    }
    // The name is worked out afresh on each request, not read from the node's record, so it is
    // current even before a queued refresh has run.
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_owner.nameOf(m_node) : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return screenRect(m_owner.m_form, *m_node.control); }
    QAccessible::Role role() const override { return m_node.info.role; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Both are needed: a control may be shown in a window that is itself not visible.
        s.invisible = !(m_node.control->isShown() && m_owner.m_form.isVisible());
        if (m_node.control->TabStop()) {
            s.focusable = true;
            s.focused = m_owner.m_form.focus().focused() == m_node.control;
        }
        // Having a selection callback is what makes an entry selectable; its answer says whether
        // it is selected.
        if (m_node.info.selected) {
            s.selectable = true;
            s.selected = m_owner.selectedOf(m_node);
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Actions are offered just to controls with a click handler, looked up at each request, so
        // a handler set later counts without a rebuild.
        if (type == QAccessible::ActionInterface && m_node.control->OnClick)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return m_node.control->OnClick ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        // Other action names are ignored. The press is queued, so this returns before the click
        // has run.
        if (name == pressAction())
            m_owner.press(m_node.control);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TAccessibility& m_owner;
    Node& m_node;
};

TAccessibility::TAccessibility(TForm& form) : m_form(form) {}

TAccessibility::~TAccessibility()
{
    clear();
}

void TAccessibility::installFactory()
{
    // The initialiser of a local static runs on the first call, and later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&formInterfaceFactory);
        return true;
    }();
    (void)installed;
}

void TAccessibility::describe(TControl* control, TAccessibleInfo info)
{
    // Replaces an earlier description of the same control. The descriptions outlive clear, so the
    // rebuilt tree takes them up again.
    m_described[control] = std::move(info);
    clear(); // rebuilt with the new description when next asked for
}

bool TAccessibility::listening() const
{
    return m_eventSink || QAccessible::isActive();
}

void TAccessibility::clear()
{
    // The interfaces hold references to their nodes, so Qt must delete them before m_nodes is
    // emptied. A refresh still queued then finds no nodes, or freshly built ones, and copes with
    // either.
    for (const auto& node : m_nodes)
        QAccessible::deleteAccessibleInterface(node->id);
    m_nodes.clear();
    m_top.clear();
    m_built = false;
}

void TAccessibility::build()
{
    if (m_built)
        return;
    // Set before the work starts, so that a name or selection callback which asks for the mirror
    // during the build does not start a second one.
    m_built = true;
    // Looks at the children of the given control, not at the control itself, so the root gets no
    // node. `parent` is the nearest exposed ancestor, or null for the top level.
    const std::function<void(TControl&, Node*)> walk = [&](TControl& control, Node* parent) {
        for (const auto& child : control.children()) {
            TControl& c = *child;
            TAccessibleInfo info;
            // A description goes before the label test, so a described label takes its given role
            // instead of static text.
            if (const auto d = m_described.find(&c); d != m_described.end()) {
                if (d->second.role == QAccessible::NoRole)
                    continue; // hidden with everything it holds
                info = d->second;
            } else if (dynamic_cast<TLabel*>(&c)) {
                info.role = QAccessible::StaticText;
            } else {
                walk(c, parent); // decorative or a plain container: what it holds stands in its place
                continue;
            }
            auto node = std::make_unique<Node>();
            node->control = &c;
            node->info = std::move(info);
            node->parent = parent;
            Node* n = node.get();
            // Each node is allocated on its own, so the raw pointers to it stay good when this
            // vector grows.
            m_nodes.push_back(std::move(node));
            (parent ? parent->children : m_top).push_back(n);
            if (holdsChildren(n->info.role))
                walk(c, n);
        }
    };
    walk(m_form.root(), nullptr);

    // Reading order: top to bottom, then left to right.
    const auto reading = [](const Node* a, const Node* b) {
        // Controls at (50,10), (10,20) and (10,10) come out as (10,10), (50,10), (10,20). The y
        // values are compared exactly, so a difference of half a unit already makes another row.
        // Equal positions keep their tree order.
        const QPointF pa = a->control->absolutePosition(), pb = b->control->absolutePosition();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    };
    std::stable_sort(m_top.begin(), m_top.end(), reading);
    for (const auto& node : m_nodes) {
        std::stable_sort(node->children.begin(), node->children.end(), reading);
        node->iface = new ControlInterface(*this, *node);
        node->id = QAccessible::registerAccessibleInterface(node->iface);
        // The state at build time is the starting record; refresh reports only departures from it.
        node->name = nameOf(*node);
        node->shown = node->control->isShown();
        node->selected = selectedOf(*node);
    }
}

// Builds the mirror if need be, so the pointer holds until the next clear. Null means the control
// is not exposed.
TAccessibility::Node* TAccessibility::nodeOf(const TControl* control)
{
    build();
    for (const auto& node : m_nodes)
        if (node->control == control)
            return node.get();
    return nullptr;
}

QAccessibleInterface* TAccessibility::interfaceOf(const TControl* control)
{
    Node* node = nodeOf(control);
    return node ? node->iface : nullptr;
}

std::vector<TControl*> TAccessibility::exposedChildren(const TControl* parent)
{
    build();
    const std::vector<Node*>* list = &m_top;
    if (parent) {
        // A parent that is not exposed gives an empty list, even if exposed controls lie below it.
        const Node* node = nodeOf(parent);
        if (!node)
            return {};
        list = &node->children;
    }
    std::vector<TControl*> controls;
    for (const Node* n : *list)
        controls.push_back(n->control);
    return controls;
}

QString TAccessibility::nameOf(const Node& node) const
{
    // The callback may be empty, and calling an empty std::function throws, hence the test first.
    // selectedOf guards its call in the same way.
    if (node.info.name)
        return node.info.name();
    // A list or group is named only when it is given a name; its entries speak for themselves.
    return holdsChildren(node.info.role) ? QString() : labelTexts(*node.control);
}

bool TAccessibility::selectedOf(const Node& node) const
{
    return node.info.selected && node.info.selected();
}

void TAccessibility::send(QAccessibleEvent& event)
{
    if (m_eventSink)
        m_eventSink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void TAccessibility::contentChanged()
{
    // Until assistive technology has asked for the tree there is nothing to keep in step.
    if (!m_built || m_refreshQueued)
        return;
    // Further calls before the queued refresh runs return early, so ten changes in one handler
    // cost one refresh.
    m_refreshQueued = true;
    // A handler changes several things in a row (a verdict gets its text, then shows); the news
    // goes out once, when it has settled. The window is the context: gone, nothing runs.
    QMetaObject::invokeMethod(&m_form, [this] {
        // Reset before refreshing, so that a change reported while events are being sent queues
        // another round instead of being lost.
        m_refreshQueued = false;
        refresh();
    }, Qt::QueuedConnection);
}

void TAccessibility::refresh()
{
    // The record is kept up to date even while no one listens, so that a listener who comes
    // later hears only what changes from then on.
    const bool tell = listening();
    for (const auto& node : m_nodes) {
        Node& n = *node;
        const bool shown = n.control->isShown();
        const QString name = nameOf(n);
        const bool selected = selectedOf(n);
        // Appearance is sent before the name, so a listener hears that a control is there before
        // hearing what it says.
        if (tell && shown != n.shown) {
            QAccessibleEvent event(n.iface, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            send(event);
        }
        if (tell && selected != n.selected) {
            QAccessibleEvent event(n.iface, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            send(event);
        }
        // A text that comes into sight is news even when it reads as it did last time.
        const bool textAppears = shown && !n.shown && n.info.role == QAccessible::StaticText && !name.isEmpty();
        if (tell && shown && (name != n.name || textAppears)) {
            QAccessibleEvent event(n.iface, QAccessible::NameChanged);
            send(event);
        }
        n.shown = shown;
        n.selected = selected;
        // A hidden control keeps the name it last had in sight. If "Wrong" becomes "Right" while
        // hidden, the record stays "Wrong", and showing the control later sends the change of
        // name.
        if (shown)
            n.name = name;
    }
}

void TAccessibility::focusChanged(TControl* control)
{
    if (!listening() || !control)
        return;
    // Builds the mirror if no one has asked for it yet. Focus on a control that is not exposed
    // sends nothing.
    if (Node* node = nodeOf(control)) {
        QAccessibleEvent event(node->iface, QAccessible::Focus);
        send(event);
    }
}

void TAccessibility::press(TControl* control)
{
    // Later, not inside the request: a click may open a modal box, and the assistive technology
    // waits for its answer meanwhile.
    QMetaObject::invokeMethod(&m_form, [control] {
        // Checked when the click is due, since the control may have been hidden or lost its
        // handler after the request.
        if (control->isShown() && control->OnClick) {
            // Runs a copy, so a handler that replaces or clears OnClick does not destroy the
            // function being executed.
            const auto click = control->OnClick;
            click();
        }
    }, Qt::QueuedConnection);
}

} // namespace toolkit
