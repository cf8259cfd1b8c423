// The title bar: drag, double click to maximise and restore, the window buttons and their
// pictures, the activation handler and the About box, on the manual clock.
#include "support/formfixture.h"
#include "toolkit/messagedialog.h"

#include <gtest/gtest.h>

using fixtures::FormFixture;
using namespace toolkit;

namespace {

class TitleBar : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        create();
    }
    // Plays the events of a double click in Qt's order: a plain press and release, then a second
    // press flagged as the double click, and its release. The first pair therefore also acts as an
    // ordinary click at that place.
    void doubleClick(QPointF at)
    {
        form->mousePressAt(at, Qt::LeftButton);
        form->mouseReleaseAt(at, Qt::LeftButton);
        form->mousePressAt(at, Qt::LeftButton, true);
        form->mouseReleaseAt(at, Qt::LeftButton);
    }
    void click(QPointF at)
    {
        form->mousePressAt(at, Qt::LeftButton);
        form->mouseReleaseAt(at, Qt::LeftButton);
    }
    bool normal() const { return form->WindowState() == TWindowState::wsNormal; }

    // Places in window coordinates at the design size.
    const QPointF freeBar{500, 16}, titleText{100, 16}, icon{16, 16};
    // The strip of buttons starts at 723 - 96 = 627, and each button is 24 wide, so their centres
    // lie 12, 36, 60 and 84 from there: About, minimise, maximise, close. These places hold only
    // while the window has its design width.
    const QPointF maximiseButton{627 + 60, 16}, minimiseButton{627 + 36, 16}, closeButton{627 + 84, 16};
    const QPointF aboutButton{627 + 12, 16};
};

TEST_F(TitleBar, DoubleClickTogglesOneHundredMillisecondsLaterFromEverySurfaceOfTheBar)
{
    for (QPointF at : {freeBar, titleText, icon}) {
        ASSERT_TRUE(normal());
        doubleClick(at);
        // One millisecond short of the delay, then the last one: the pair pins the toggle to
        // exactly 100 ms after the double click.
        clock.advance(99);
        EXPECT_TRUE(normal()) << at.x();
        clock.advance(1);
        EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized) << at.x();
        EXPECT_EQ(form->Glyph2->ImageIndex(), 6);
        // Maximised, the bar is still at the top left.
        doubleClick(at);
        // The second double click has returned the window to normal, which the next turn of the
        // loop relies on for its starting state.
        clock.advance(100);
        EXPECT_TRUE(normal()) << at.x();
        EXPECT_EQ(form->Glyph2->ImageIndex(), 2);
    }
}

TEST_F(TitleBar, ADoubleClickWhileTheTimerWaitsAddsNoSecondToggle)
{
    doubleClick(freeBar);
    clock.advance(50);
    // The timer started at 0 is due at 100 ms, and this double click comes at 50. The state is
    // checked at 100, and again after 500 ms more, when a second toggle from a restarted or
    // repeating timer would have put the window back to normal.
    doubleClick(freeBar);
    clock.advance(50);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    clock.advance(500);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    EXPECT_FALSE(form->TimerMaximize.Enabled());
}

TEST_F(TitleBar, PressesOnTheBarStartADragWithAnyButtonButNotOnTheBandsAroundTheButtons)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        form->mousePressAt(titleText, button);
        EXPECT_TRUE(form->dragPending()) << button;
        // Ends the pending drag, so the next button starts from a clean state.
        form->mouseReleaseAt(titleText, button);
    }
    // The buttons fill rows 4 to 27, so y 2 and y 30 fall on the strips above and below them, here
    // in the minimise button's columns. A press there must neither drag nor minimise.
    for (QPointF band : {QPointF(627 + 40, 2), QPointF(627 + 40, 30)}) {
        form->mousePressAt(band, Qt::LeftButton);
        EXPECT_FALSE(form->dragPending()) << band.y();
        form->mouseReleaseAt(band, Qt::LeftButton);
        EXPECT_TRUE(normal());
    }
    doubleClick({627 + 40, 2});
    // Twice the double-click delay, so a toggle that had been started would show by now.
    clock.advance(200);
    EXPECT_TRUE(normal());
}

TEST_F(TitleBar, TheWindowFollowsThePointerFromThePointPressedUntilThatButtonIsReleased)
{
    // Offscreen no window manager takes the drag: the window moves itself, as it does on
    // systems where it can.
    const QPoint origin = form->pos();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Back to the start before the press point is mapped to the screen; otherwise each button
        // would inherit the previous one's shift of (100, 100).
        form->move(origin);
        const QPointF pressed = form->mapToGlobal(titleText);
        form->mousePressAt(titleText, button);
        // A first step of (20, 14), then on to (100, 100) from the press.
        form->mouseMoveGlobal(titleText, pressed + QPointF(20, 14), button);
        EXPECT_TRUE(form->draggingByItself()) << button;
        // For the right and middle buttons the left one is now held as well, which must not
        // disturb the drag.
        form->mouseMoveGlobal(titleText, pressed + QPointF(100, 100), button | Qt::LeftButton);
        // The position follows the whole distance from the press, so the first step of (20, 14) is
        // neither lost nor added on top.
        EXPECT_EQ(form->pos(), origin + QPoint(100, 100)) << button;
        // Only the button that started the drag ends it.
        const Qt::MouseButton other = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        form->mouseReleaseAt(titleText, other);
        EXPECT_TRUE(form->draggingByItself()) << button;
        form->mouseReleaseAt(titleText, button);
        EXPECT_FALSE(form->draggingByItself()) << button;
        // With the drag over, a further move to (300, 300) from the press leaves the window where
        // it was.
        form->mouseMoveGlobal(titleText, pressed + QPointF(300, 300), Qt::NoButton);
        EXPECT_EQ(form->pos(), origin + QPoint(100, 100)) << button;
    }
}

TEST_F(TitleBar, EachButtonCoversItsOwnColumnsAndRowsButNotItsFarEdges)
{
    // The strip of buttons spans x 627 to 723 and y 4 to 28 of the window.
    struct Case {
        QPointF at;
        TControl* expected;
    };
    // Left and top edges belong to a button, right and bottom edges do not: 627 + 24 is already
    // the minimise button, while 627 + 23.9 is still About. Above row 4 and from row 28 on, the
    // pointer meets Rectangle7 instead of a button.
    const Case cases[] = {
        {{627 + 23.9, 16}, form->Rectangle13}, {{627 + 24, 16}, form->Rectangle4},
        {{627 + 47.9, 16}, form->Rectangle4},  {{627 + 48, 16}, form->Rectangle5},
        {{627 + 72, 16}, form->Rectangle6},    {{627 + 60, 4}, form->Rectangle5},
        {{627 + 60, 27.9}, form->Rectangle5},  {{627 + 60, 28}, form->Rectangle7},
        {{627 + 60, 3.9}, form->Rectangle7},   {{722.9, 16}, form->Rectangle6},
    };
    for (const Case& c : cases) {
        form->mouseMoveAt(c.at);
        EXPECT_EQ(form->hovered(), c.expected) << c.at.x() << "," << c.at.y();
    }
    // The row just under the buttons does not light the maximise picture.
    form->mouseMoveAt({627 + 60, 28});
    // Picture 2 is the resting one of a normal window; hovering over the button would show 3.
    EXPECT_EQ(form->Glyph2->ImageIndex(), 2);
    // A click on the maximise button's leftmost column maximises, not minimises.
    click({627 + 48, 16});
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
}

TEST_F(TitleBar, ButtonPicturesFollowThePointerAndTheMaximiseButtonShowsRestAfterAClick)
{
    form->mouseMoveAt(maximiseButton);
    EXPECT_EQ(form->Glyph2->ImageIndex(), 3);
    click(maximiseButton); // toggles at once
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    // The click puts the resting picture of the new state in place although the pointer is still
    // on the button. The hover picture, 7, returns only when the pointer leaves and comes back. In
    // the normal state the same pair is 2 and 3.
    EXPECT_EQ(form->Glyph2->ImageIndex(), 6);
    form->mouseMoveAt(freeBar);
    EXPECT_EQ(form->Glyph2->ImageIndex(), 6);
    form->mouseMoveAt(maximiseButton);
    EXPECT_EQ(form->Glyph2->ImageIndex(), 7);
    click(maximiseButton);
    EXPECT_TRUE(normal());
    EXPECT_EQ(form->Glyph2->ImageIndex(), 2);

    struct Hover {
        QPointF at;
        TGlyph* glyph;
        int rest, hover;
    };
    // About has the same picture for rest and hover, so its row checks that hovering changes
    // nothing.
    for (const Hover& h : {Hover{minimiseButton, form->Glyph1, 4, 5}, Hover{closeButton, form->Glyph3, 0, 1},
                           Hover{aboutButton, form->Glyph5, 8, 8}}) {
        form->mouseMoveAt(h.at);
        EXPECT_EQ(h.glyph->ImageIndex(), h.hover);
        // Moving to the free bar takes the pointer off the button, which brings back its resting
        // picture.
        form->mouseMoveAt(freeBar);
        EXPECT_EQ(h.glyph->ImageIndex(), h.rest);
    }
}

TEST_F(TitleBar, MinimiseKeepsThePictureAndActivationPutsItInLineWithTheState)
{
    click(maximiseButton);
    form->mouseMoveAt(freeBar);
    click(minimiseButton);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
    // Minimising leaves the maximise button's picture as it was, so a window that returns
    // maximised already shows the right one.
    EXPECT_EQ(form->Glyph2->ImageIndex(), 6);
    // Restored from the taskbar to the state it had, then activated.
    form->setWindowState(TWindowState::wsMaximized);
    form->FormActivate();
    EXPECT_EQ(form->Glyph2->ImageIndex(), 6);
    // The state changes here without the maximise button's click, so it is the activation handler
    // that must bring the picture back to 2.
    form->setWindowState(TWindowState::wsNormal);
    form->FormActivate();
    EXPECT_EQ(form->Glyph2->ImageIndex(), 2);
}

TEST_F(TitleBar, AboutBoxShowsTitleVersionAndWebAddressWithOneOkButton)
{
    click(aboutButton);
    // The fixture records the message instead of opening a dialog that would wait for an answer.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, QString("ZANDRIX - Tidyglow 1.2\r\r") + TIDYGLOW_MAKER_WEBSITE);
    EXPECT_EQ(messages[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(messages[0].defaultButton, TMsgDlgBtn::mbOK);
    EXPECT_EQ(form->AppTitle, "ZANDRIX - Tidyglow");
    EXPECT_EQ(form->AppVersion, "1.2");
    EXPECT_TRUE(normal());
}

TEST_F(TitleBar, CloseButtonClosesTheWindow)
{
    form->show();
    // Makes sure the window was on screen first; the last check would otherwise pass for a window
    // that had not been shown at all.
    ASSERT_TRUE(form->isVisible());
    click(closeButton);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
