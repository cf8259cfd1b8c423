// Where the window is first shown: centred when it fits the screen's available area, and with
// the whole title bar's button group on screen when it does not.
#include "toolkit/form.h"
#include "toolkit/placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The four title-bar buttons: 96 x 24 at the right end of the 32-pixel title bar.
QRect buttons(const QPoint& topLeft, const QSize& window)
{
    // The group covers rows 4 to 27 of the window. A 723-wide window at x 598 has it in columns
    // 1225 to 1320, and 1320 is also the window's own last column.
    return QRect(topLeft.x() + window.width() - 96, topLeft.y() + 4, 96, 24);
}

TEST(WindowPlacement, CentredWhenItFitsElseTheTitleBarButtonsStayOnScreen)
{
    const QSize window(723, 544);
    struct Case {
        const char* screen;
        QRect area;
        QPoint expected;
    };
    // The two axes are decided separately. Where the window fits, half the spare room goes before
    // it, rounded down: (1920 - 723) / 2 gives 598, and 24 + (1000 - 544) / 2 gives 252. Where it
    // is too wide the right edges line up, so x is 533 - 723 = -190; where it is too tall the top
    // edges do.
    const Case cases[] = {
        {"1920 x 1080 at 100 %, panel below", QRect(0, 0, 1920, 1040), QPoint(598, 248)},
        {"second screen, panel above", QRect(1920, 24, 1280, 1000), QPoint(2198, 252)},
        {"exactly the window's size", QRect(0, 0, 723, 544), QPoint(0, 0)},
        {"800 x 600 at 150 %, panel below", QRect(0, 0, 533, 370), QPoint(533 - 723, 0)},
        {"1366 x 768 at 150 %: too low only", QRect(0, 0, 910, 482), QPoint(93, 0)},
        {"too narrow only, screen at an offset", QRect(100, 50, 600, 700), QPoint(100 + 600 - 723, 128)},
        {"a screen left of the primary, too small", QRect(-640, 0, 640, 480), QPoint(-723, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const QPoint at = toolkit::windowPlacement(c.area, window);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(c.area.contains(buttons(at, window))) << "all four buttons on screen";
        EXPECT_GE(at.y(), c.area.y()) << "the title bar's top on screen";
    }
}

TEST(WindowPlacement, TheWindowIsShownThere)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    struct Case {
        QSize client;
        bool fits;
    };
    // The sizes come from the real screen, so the test does not depend on one resolution: half the
    // area fits, and the other case overflows by 300 pixels across and 200 down.
    for (const Case& c : {Case{QSize(area.width() / 2, area.height() / 2), true},
                          Case{QSize(area.width() + 300, area.height() + 200), false}}) {
        toolkit::TForm form;
        form.setClientSize(c.client.width(), c.client.height());
        form.showCentred();
        const QRect placed = form.geometry();
        EXPECT_EQ(placed.size(), c.client);
        if (c.fits) {
            // QRect::center rounds down: in an 800-wide area at 0, a 400-wide window at 200 has
            // its centre at (200 + 599) / 2 = 399, the same as the area's.
            EXPECT_EQ(placed.center(), area.center());
        } else {
            EXPECT_EQ(placed.right(), area.right()) << "the buttons' end of the title bar on screen";
            EXPECT_EQ(placed.top(), area.top());
        }
        EXPECT_TRUE(area.contains(buttons(placed.topLeft(), placed.size())));
        form.close();
    }
}

} // namespace
