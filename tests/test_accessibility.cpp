// The window as a screen reader sees it through Qt's accessibility interfaces: names, roles,
// states and order; the press action doing what a click does; the changes it announces; and
// interfaces that go with the window.
#include "support/formfixture.h"

#include <QAccessible>

#include <gtest/gtest.h>

using fixtures::FormFixture;
using fixtures::Section;
using namespace toolkit;

namespace {

struct Item {
    QAccessible::Role role;
    QString name;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* os)
{
    *os << "{role " << item.role << ", \"" << item.name.toStdString() << "\"}";
}

std::vector<Item> childrenOf(QAccessibleInterface* parent)
{
    std::vector<Item> items;
    for (int i = 0; i < parent->childCount(); ++i)
        items.push_back({parent->child(i)->role(), parent->child(i)->text(QAccessible::Name)});
    return items;
}

// What the window announces, as a screen reader would hear it: the event, and the role and name
// of what it is about at that moment.
struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os)
{
    *os << "{event " << h.type << ", role " << h.role << ", \"" << h.name.toStdString() << "\"}";
}

class ScreenReader : public FormFixture {
protected:
    // The window outlives what its listener writes to.
    void TearDown() override
    {
        if (form)
            form->accessibility().setEventSink(nullptr);
    }
    void listen()
    {
        form->accessibility().setEventSink([this](QAccessibleEvent* e) {
            QAccessibleInterface* about = e->accessibleInterface();
            heard.push_back({e->type(), about->role(), about->text(QAccessible::Name)});
        });
    }
    long count(const Heard& h) const { return std::count(heard.begin(), heard.end(), h); }
    QAccessibleInterface* window() const { return QAccessible::queryAccessibleInterface(form.get()); }

    std::vector<Heard> heard;
};

TEST_F(ScreenReader, TheWindowHoldsItsTitleButtonsPageTabsAndLinesInReadingOrderAndNoPictures)
{
    create();
    QAccessibleInterface* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), "ZANDRIX - Tidyglow");
    EXPECT_EQ(childrenOf(w), (std::vector<Item>{{QAccessible::StaticText, "ZANDRIX - Tidyglow"},
                                                {QAccessible::PushButton, "About"},
                                                {QAccessible::PushButton, "Minimize"},
                                                {QAccessible::PushButton, "Maximize"},
                                                {QAccessible::PushButton, "Close"},
                                                {QAccessible::PageTabList, ""},
                                                {QAccessible::StaticText, "Examining..."},
                                                {QAccessible::StaticText, ""}}));
    QAccessibleInterface* tabs = w->child(5);
    EXPECT_EQ(childrenOf(tabs), (std::vector<Item>{{QAccessible::PageTab, "Status"},
                                                   {QAccessible::PageTab, "RAM"},
                                                   {QAccessible::PageTab, "Registry"},
                                                   {QAccessible::PageTab, "Drives"},
                                                   {QAccessible::PageTab, "Gaming"}}));

    // Every item knows its place both ways (a screen reader walks up as well as down); buttons
    // and tabs hold nothing, their captions and pictures being their name or decoration.
    int items = 0;
    const std::function<void(QAccessibleInterface*)> check = [&](QAccessibleInterface* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* c = parent->child(i);
            ++items;
            EXPECT_EQ(c->parent(), parent);
            EXPECT_EQ(parent->indexOfChild(c), i);
            if (c->role() != QAccessible::PageTabList) {
                EXPECT_EQ(c->childCount(), 0) << c->text(QAccessible::Name).toStdString();
            }
            check(c);
        }
    };
    check(w);
    EXPECT_EQ(items, 13);

    // Places on the screen, as the window stands.
    const QPoint origin = w->rect().topLeft();
    EXPECT_EQ(readerItem("RAM")->rect(), QRect(origin + QPoint(0, 132), QSize(128, 100)));
    EXPECT_EQ(readerItem("Close")->rect(), QRect(origin + QPoint(699, 4), QSize(24, 24)));
}

TEST_F(ScreenReader, TheTabsShowWithTheSidebarAndTheOpenSectionIsTheSelectedOne)
{
    create();
    form->show();
    const auto selected = [this] {
        QStringList names;
        for (const char* name : {"Status", "RAM", "Registry", "Drives", "Gaming"})
            if (readerItem(name)->state().selected)
                names << name;
        return names;
    };
    QAccessibleInterface* tabs = window()->child(5);
    EXPECT_TRUE(tabs->state().invisible);
    EXPECT_TRUE(readerItem("Gaming")->state().invisible);
    EXPECT_FALSE(readerItem("About")->state().invisible);

    finishFirstStatus();
    EXPECT_FALSE(tabs->state().invisible);
    EXPECT_FALSE(readerItem("Gaming")->state().invisible);
    EXPECT_TRUE(readerItem("Gaming")->state().selectable);
    EXPECT_EQ(selected(), QStringList({"Status"}));
    open(Section::Drives);
    EXPECT_EQ(selected(), QStringList({"Drives"}));

    // The focus is the keyboard's, and the window points at it.
    EXPECT_TRUE(readerItem("RAM")->state().focusable);
    EXPECT_FALSE(readerItem("RAM")->state().focused);
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Down);
    EXPECT_TRUE(readerItem("RAM")->state().focused);
    EXPECT_EQ(window()->focusChild(), readerItem("RAM"));

    // Asked what is under a point: the list, then the tab.
    const QPoint ram = readerItem("RAM")->rect().center();
    EXPECT_EQ(window()->childAt(ram.x(), ram.y()), tabs);
    EXPECT_EQ(tabs->childAt(ram.x(), ram.y()), readerItem("RAM"));
}

TEST_F(ScreenReader, PressDoesWhatAClickDoesOnceTheRequestIsAnswered)
{
    create();
    for (const char* name : {"About", "Minimize", "Maximize", "Close", "Status", "Gaming"})
        EXPECT_EQ(readerItem(name)->actionInterface()->actionNames(),
                  QStringList({QAccessibleActionInterface::pressAction()}))
            << name;
    EXPECT_EQ(readerItem("Examining...")->actionInterface(), nullptr);

    // A hidden tab is not pressed: no section opens before the first Status verdict.
    readerPress(readerItem("RAM"));
    letEventsRun();
    EXPECT_EQ(form->ActiveSection, "status");

    finishFirstStatus();
    readerPress(readerItem("RAM"));
    EXPECT_EQ(form->ActiveSection, "status"); // the screen reader gets its answer first
    letEventsRun();
    EXPECT_EQ(form->ActiveSection, "ram");
    EXPECT_EQ(stepLine(), "Examining physical memory...");
    clock.advance(500);
    readerPress(readerItem("RAM")); // the open section: nothing, as a click
    letEventsRun();
    clock.advance(500);
    EXPECT_EQ(stepLine(), "Compressing buffer and swap...");

    QAccessibleInterface* toggle = readerItem("Maximize");
    readerPress(toggle);
    letEventsRun();
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(toggle->text(QAccessible::Name), "Restore");
    readerPress(toggle);
    letEventsRun();
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(toggle->text(QAccessible::Name), "Maximize");
}

TEST_F(ScreenReader, FocusSelectionStepsAndVerdictsAreAnnounced)
{
    create();
    finishFirstStatus();
    listen();
    window()->childCount(); // the screen reader reads the window once

    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(heard, (std::vector<Heard>{{QAccessible::Focus, QAccessible::PageTab, "Status"},
                                         {QAccessible::Focus, QAccessible::PageTab, "RAM"}}));
    heard.clear();

    // Opening RAM: the news goes out once it has settled, each piece once.
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(heard.empty());
    letEventsRun();
    EXPECT_EQ(count({QAccessible::SelectionRemove, QAccessible::PageTab, "Status"}), 1);
    EXPECT_EQ(count({QAccessible::SelectionAdd, QAccessible::PageTab, "RAM"}), 1);
    EXPECT_EQ(count({QAccessible::ObjectHide, QAccessible::StaticText, "We found 14 issues!"}), 1);
    EXPECT_EQ(count({QAccessible::NameChanged, QAccessible::StaticText, "Examining physical memory..."}), 1);
    heard.clear();

    clock.advance(500);
    letEventsRun();
    EXPECT_EQ(heard, (std::vector<Heard>{{QAccessible::NameChanged, QAccessible::StaticText,
                                          "Examining available memory..."}}));
    heard.clear();

    // The verdict is announced as it appears, and again the next time, though its words are the same.
    const Heard cleared{QAccessible::NameChanged, QAccessible::StaticText, "Unused RAM has been cleared"};
    runUntilVerdict();
    letEventsRun();
    EXPECT_EQ(count({QAccessible::ObjectShow, QAccessible::StaticText, "Unused RAM has been cleared"}), 1);
    EXPECT_EQ(count(cleared), 1);
    open(Section::Status);
    letEventsRun();
    open(Section::RAM);
    runUntilVerdict();
    letEventsRun();
    EXPECT_EQ(count(cleared), 2);
    heard.clear();

    // The toggle button's new name.
    while (focused() != "Maximize" && heard.size() < 20)
        pressKey(Qt::Key_Tab);
    heard.clear();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(form->WindowState(), TWindowState::wsMaximized);
    letEventsRun();
    EXPECT_EQ(count({QAccessible::NameChanged, QAccessible::PushButton, "Restore"}), 1);
}

TEST_F(ScreenReader, NothingIsAnnouncedWhileNoOneListens)
{
    create();
    finishFirstStatus();
    window()->childCount();
    pressKey(Qt::Key_Tab);
    open(Section::RAM);
    letEventsRun();
    listen();
    letEventsRun();
    EXPECT_TRUE(heard.empty());
    // Listening from now on, what changed before is not news, only what changes next.
    clock.advance(500);
    letEventsRun();
    EXPECT_EQ(heard, (std::vector<Heard>{{QAccessible::NameChanged, QAccessible::StaticText,
                                          "Examining available memory..."}}));
}

TEST_F(ScreenReader, TheItemsGoWithTheWindowAndAPressStillWaitingIsDropped)
{
    create();
    finishFirstStatus();
    QAccessibleInterface* ram = readerItem("RAM");
    const QAccessible::Id id = QAccessible::uniqueId(ram);
    ASSERT_EQ(QAccessible::accessibleInterface(id), ram);
    readerPress(ram);
    form.reset();
    letEventsRun(); // the press finds no window: nothing runs
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
