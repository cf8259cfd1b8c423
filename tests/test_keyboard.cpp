// The keyboard: the Tab order through the sections and the title-bar buttons, Up and Down in the
// sidebar, Return and space pressing as a click does, and a focus ring that only keyboard use
// shows, on the manual clock.
#include "support/formfixture.h"
#include "toolkit/messagedialog.h"

#include <QImage>

#include <gtest/gtest.h>

using fixtures::FormFixture;
using fixtures::Section;
using namespace toolkit;

namespace {

class Keyboard : public FormFixture {
protected:
    // The names the focus visits with `count` presses of a key.
    QStringList visits(int count, const std::function<void()>& press)
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            press();
            names << focused();
        }
        return names;
    }
    QStringList tabs(int count) { return visits(count, [this] { pressKey(Qt::Key_Tab); }); }
    QStringList shiftTabs(int count) { return visits(count, [this] { pressShiftTab(); }); }
    bool normal() const { return form->WindowState() == TWindowState::wsNormal; }
};

TEST_F(Keyboard, WhileTheSidebarIsHiddenTabVisitsOnlyTheTitleBarButtons)
{
    create();
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(tabs(5), QStringList({"About", "Minimize", "Maximize", "Close", "About"}));
    EXPECT_EQ(shiftTabs(2), QStringList({"Close", "Maximize"}));
    // Neither the arrows nor anything else reach the hidden entries.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(focused(), "Maximize");
    clock.advance(4999);
    EXPECT_FALSE(sidebarShown());
    EXPECT_EQ(shiftTabs(4), QStringList({"Minimize", "About", "Close", "Maximize"}));
}

TEST_F(Keyboard, TabWalksTheSectionsThenTheButtonsAndShiftTabComesBackRoundTheEnds)
{
    create();
    finishFirstStatus();
    // From no focus, Shift+Tab starts at the end.
    pressShiftTab();
    EXPECT_EQ(focused(), "Close");
    EXPECT_EQ(tabs(10), QStringList({"Status", "RAM", "Registry", "Drives", "Gaming", "About", "Minimize",
                                     "Maximize", "Close", "Status"}));
    EXPECT_EQ(shiftTabs(3), QStringList({"Close", "Maximize", "Minimize"}));
}

TEST_F(Keyboard, TabFromAButtonFocusedBeforeTheVerdictGoesOnIntoTheSections)
{
    create();
    EXPECT_EQ(tabs(4).last(), "Close");
    finishFirstStatus();
    EXPECT_EQ(tabs(2), QStringList({"Status", "RAM"}));
}

TEST_F(Keyboard, UpAndDownMoveBetweenTheSectionsRoundTheEndsButNotAmongTheButtons)
{
    create();
    finishFirstStatus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(visits(2, [this] { pressKey(Qt::Key_Up); }), QStringList({"Gaming", "Drives"}));
    EXPECT_EQ(visits(3, [this] { pressKey(Qt::Key_Down); }), QStringList({"Gaming", "Status", "RAM"}));
    // Moving is not opening.
    EXPECT_EQ(form->ActiveSection, "status");
    EXPECT_EQ(verdict(), "We found 14 issues!");

    EXPECT_EQ(tabs(4).last(), "About");
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(focused(), "About");
}

TEST_F(Keyboard, ReturnEnterAndSpaceOpenTheFocusedSectionAsAClickDoes)
{
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        create();
        finishFirstStatus();
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Down);
        pressKey(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(form->ActiveSection, "ram") << key;
        EXPECT_EQ(stepLine(), "Examining physical memory...") << key;
        EXPECT_TRUE(timerOf(Section::RAM).Enabled()) << key;
        EXPECT_EQ(entry(Section::RAM)->FillColor(), 0xFF2F373Fu) << key;
        EXPECT_EQ(entry(Section::Status)->FillColor(), 0xFF22282Du) << key;
        EXPECT_EQ(runUntilVerdict(), 3000) << key;
        EXPECT_EQ(verdict(), "Unused RAM has been cleared") << key;
    }
}

TEST_F(Keyboard, PressingTheOpenSectionAgainNeitherRestartsNorChangesIt)
{
    create();
    finishFirstStatus();
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    clock.advance(500);
    ASSERT_EQ(stepLine(), "Examining available memory...");
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(stepLine(), "Examining available memory...");
    clock.advance(500);
    EXPECT_EQ(stepLine(), "Compressing buffer and swap...");
}

TEST_F(Keyboard, ReturnPressesEachTitleBarButtonThroughItsClickHandler)
{
    create();
    pressKey(Qt::Key_Tab); // About
    pressKey(Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, form->aboutText());

    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab); // Maximize
    pressKey(Qt::Key_Space);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(form->Glyph2->ImageIndex(), 6);
    EXPECT_EQ(focused(), "Restore");
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(normal());
    EXPECT_EQ(form->Glyph2->ImageIndex(), 2);

    pressShiftTab(); // Minimize
    pressKey(Qt::Key_Return);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
    EXPECT_EQ(form->Glyph1->ImageIndex(), 4);

    form->setWindowState(TWindowState::wsNormal);
    form->show();
    pressShiftTab(); // About, then round the start to Close
    pressShiftTab();
    ASSERT_EQ(focused(), "Close");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Keyboard, KeysThatPressNothing)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
    };
    // Focus on Maximize: any press would toggle the window.
    for (const Case& c : {Case{"a held Return repeating", Qt::Key_Return, Qt::NoModifier, true},
                          Case{"a held space repeating", Qt::Key_Space, Qt::NoModifier, true},
                          Case{"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
                          Case{"Alt+space", Qt::Key_Space, Qt::AltModifier, false},
                          Case{"a letter", Qt::Key_M, Qt::NoModifier, false}}) {
        create();
        tabs(3);
        ASSERT_EQ(focused(), "Maximize");
        pressKey(c.key, c.modifiers, c.autoRepeat);
        EXPECT_TRUE(normal()) << c.what;
        EXPECT_EQ(focused(), "Maximize") << c.what;
    }
    // Without a focus, Return and space press nothing either.
    create();
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(normal());
    EXPECT_EQ(focused(), "");
}

TEST_F(Keyboard, AMousePressOnAnEntryOrButtonMovesTheFocusThere)
{
    create();
    finishFirstStatus();
    clickAt(*form, centreOf(Section::Registry));
    EXPECT_EQ(form->ActiveSection, "registry");
    EXPECT_EQ(focused(), "Registry");
    EXPECT_FALSE(form->focus().ringVisible());
    EXPECT_EQ(tabs(1), QStringList({"Drives"}));
    // A press on a place that takes no focus leaves it where it was.
    clickAt(*form, {400, 450});
    EXPECT_EQ(focused(), "Drives");
}

// Two windows on one clock: one the user drives with the mouse, one whose handlers run with no
// pointer or keyboard at all, as the design was drawn.
TEST_F(Keyboard, AMouseUserSeesTheDesignPixelForPixelAndTheRingOnlyFollowsTheKeyboard)
{
    create();
    std::unique_ptr<tidyglow::TAppForm> design = makeForm();
    finishFirstStatus();
    const auto grab = [](QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); };

    // The mouse opens RAM (the pointer stays on its entry, so the design window hovers there too).
    const QPointF ram = centreOf(Section::RAM);
    clickAt(*form, ram);
    design->mouseMoveAt(ram);
    design->Rectangle14Click();
    clock.advance(1000);
    ASSERT_EQ(focused(), "RAM");
    EXPECT_EQ(grab(*form), grab(*design));

    // The keyboard moves the focus to Registry: the ring is drawn inside that entry and nowhere else.
    pressKey(Qt::Key_Down);
    const QImage ring = grab(*form), plain = grab(*design);
    const QRect registry = QRectF(entry(Section::Registry)->absolutePosition(), QSizeF(128, 100)).toRect();
    int differing = 0, outside = 0;
    for (int y = 0; y < ring.height(); ++y)
        for (int x = 0; x < ring.width(); ++x)
            if (ring.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                outside += registry.contains(x, y) ? 0 : 1;
            }
    EXPECT_GT(differing, 2 * (124 + 96)); // a closed line two pixels wide round the entry
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(ring.pixel(registry.left() + 3, registry.center().y()), 0xFFFFFFFFu);

    // A mouse press anywhere takes the ring away; the focus stays.
    clickAt(*form, {400, 450});
    design->mouseMoveAt({400, 450});
    EXPECT_EQ(focused(), "Registry");
    EXPECT_EQ(grab(*form), grab(*design));
}

} // namespace
