// The toolkit: one clock, timers, docking, opacity, mouse transparency, labels, the GIF player
// and the Lottie player.
#include "support/canvas.h"
#include "support/giffixture.h"
#include "support/testpaths.h"
#include "toolkit/animatedimage.h"
#include "toolkit/fontlookup.h"
#include "toolkit/form.h"
#include "toolkit/gifplayer.h"
#include "toolkit/image.h"
#include "toolkit/imagelist.h"
#include "toolkit/label.h"
#include "toolkit/manualclock.h"
#include "toolkit/realclock.h"
#include "toolkit/rectangle.h"
#include "toolkit/timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace toolkit;

namespace {

TEST(Clock, TimersFireInDueOrderAndStopWhenDisabledInTheirOwnTick)
{
    ManualClock clock;
    std::vector<std::string> log;
    TTimer slow(clock, 500, true);
    TTimer fast(clock, 10, true);
    int fastTicks = 0;
    slow.OnTimer = [&] { log.push_back("slow@" + std::to_string(clock.now())); };
    fast.OnTimer = [&] {
        log.push_back("fast@" + std::to_string(clock.now()));
        if (++fastTicks == 3)
            fast.setEnabled(false);
    };
    clock.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"fast@10", "fast@20", "fast@30", "slow@500", "slow@1000"}));
}

TEST(Clock, NewIntervalCountsFromWhenItIsSetAndEnablingTwiceChangesNothing)
{
    ManualClock clock;
    TTimer timer(clock, 500, true);
    std::vector<std::int64_t> ticks;
    timer.OnTimer = [&] {
        ticks.push_back(clock.now());
        if (ticks.size() == 1)
            timer.setInterval(10);
    };
    clock.advance(400);
    timer.setEnabled(true); // already enabled: the first tick stays at 500
    clock.advance(125);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{500, 510, 520}));
}

TEST(Clock, TicksKeepToTheirGridWhenHandlersTakeTimeAndLateOnesFireAtOnce)
{
    struct Case {
        const char* what;
        std::vector<std::int64_t> handlerCosts; // ms each tick's handler takes, in turn; then 0
        std::int64_t runFor;
        std::vector<std::int64_t> ticks;
    };
    const Case cases[] = {
        {"every handler takes 3 ms", {3, 3, 3, 3}, 40, {10, 20, 30, 40}},
        {"a handler that takes longer than a tick", {9, 9, 9}, 30, {10, 20, 30}},
        {"a stall of three ticks: they fire at once, then the grid goes on", {35}, 60, {10, 45, 45, 45, 50, 60}},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        TTimer timer(clock, 10, true);
        std::vector<std::int64_t> ticks;
        timer.OnTimer = [&] {
            ticks.push_back(clock.now());
            if (ticks.size() <= c.handlerCosts.size())
                clock.spend(c.handlerCosts[ticks.size() - 1]);
        };
        clock.advance(c.runFor);
        EXPECT_EQ(ticks, c.ticks) << c.what;
    }

    // 995 ticks of 10 ms whose handlers take 4 ms each end on time, as a list phase must.
    ManualClock clock;
    TTimer timer(clock, 10, true);
    int count = 0;
    std::int64_t last = 0;
    timer.OnTimer = [&] {
        last = clock.now();
        clock.spend(4);
        if (++count == 995)
            timer.setEnabled(false);
    };
    clock.advance(20000);
    EXPECT_EQ(count, 995);
    EXPECT_EQ(last, 9950);
}

// The event loop's clock, on alarms due at once: an alarm rings once per arming, a new arming
// replaces the pending one, and an alarm may go away in its own handler or while armed, as the
// window's do when the program closes after its event loop is over. The sanitizer build reports
// any use of an alarm after it has gone and anything left behind.
TEST(RealClock, AlarmsRingOncePerArmingAndMayGoAwayAtAnyTime)
{
    RealClock clock;
    std::vector<std::string> rang;
    std::unique_ptr<ClockTimer> selfEnding;
    selfEnding = std::make_unique<ClockTimer>(clock, [&] {
        rang.push_back("self-ending");
        selfEnding.reset();
    });
    ClockTimer rearmed(clock, [&] { rang.push_back("re-armed"); });
    auto dropped = std::make_unique<ClockTimer>(clock, [&] { rang.push_back("dropped"); });
    ClockTimer stopped(clock, [&] { rang.push_back("stopped"); });
    ClockTimer last(clock, [&] { rang.push_back("last"); });

    rearmed.start(60000);
    selfEnding->start(0);
    rearmed.start(0);
    dropped->start(0);
    dropped.reset();
    stopped.start(0);
    stopped.stop();
    for (int i = 0; i < 1000 && rang.size() < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Armed after the others, so it rings after them: once it has, any of theirs would have too.
    last.start(0);
    for (int i = 0; i < 1000 && (rang.empty() || rang.back() != "last"); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::sort(rang.begin(), rang.end() - 1);
    EXPECT_EQ(rang, (std::vector<std::string>{"re-armed", "self-ending", "last"}));
    EXPECT_FALSE(selfEnding);
    EXPECT_FALSE(rearmed.isActive());
}

// A handler that takes long (as drawing under Wine can) leaves other alarms overdue: they ring
// right after it, earliest first, before anything the event loop has queued meanwhile, so that a
// 10 ms timer catches up on its grid instead of losing a turn of the event loop per tick.
TEST(RealClock, AlarmsOverdueAfterALongHandlerRingBeforeTheEventLoopTurns)
{
    RealClock clock;
    std::vector<std::string> rang;
    ClockTimer later(clock, [&] { rang.push_back("later"); });
    ClockTimer sooner(clock, [&] { rang.push_back("sooner"); });
    ClockTimer future(clock, [&] { rang.push_back("future"); });
    QObject receiver;
    ClockTimer slow(clock, [&] {
        rang.push_back("slow");
        QMetaObject::invokeMethod(&receiver, [&] { rang.push_back("queued"); }, Qt::QueuedConnection);
        // Busy until both short alarms are overdue.
        const std::int64_t end = clock.now() + 3;
        while (clock.now() < end) {
        }
    });
    const std::int64_t start = clock.now();
    slow.startAt(start);
    later.startAt(start + 2);
    sooner.startAt(start + 1);
    future.startAt(start + 60000);
    for (int i = 0; i < 1000 && rang.size() < 4; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(rang, (std::vector<std::string>{"slow", "sooner", "later", "queued"}));
    EXPECT_TRUE(future.isActive());
}

TEST(Docking, StacksTopThenSidesThenFillWithMargins)
{
    TControl root(nullptr, "root");
    root.setSize(723, 544);
    auto* top = new TRectangle(&root, "top");
    top->setHeight(32);
    top->setAlign(TAlignLayout::Top);
    auto* left = new TRectangle(&root, "left");
    left->setWidth(128);
    left->setAlign(TAlignLayout::Left);
    auto* fill = new TRectangle(&root, "fill");
    fill->setAlign(TAlignLayout::Client);
    auto* picture = new TImage(left, "picture");
    picture->setHeight(64);
    picture->setMargins({32, 8, 32, 0});
    picture->setAlign(TAlignLayout::Top);

    EXPECT_EQ(QRectF(left->X(), left->Y(), left->Width(), left->Height()), QRectF(0, 32, 128, 512));
    EXPECT_EQ(QRectF(fill->X(), fill->Y(), fill->Width(), fill->Height()), QRectF(128, 32, 595, 512));
    EXPECT_EQ(QRectF(picture->X(), picture->Y(), picture->Width(), picture->Height()), QRectF(32, 8, 64, 64));

    // Hiding a docked control gives its room to the fill at once.
    left->setVisible(false);
    EXPECT_EQ(fill->X(), 0);
    EXPECT_EQ(fill->Width(), 723);
    root.setSize(1000, 600);
    EXPECT_EQ(top->Width(), 1000);
    EXPECT_EQ(fill->Height(), 568);
}

TEST(Controls, OpacityMultipliesAndMouseTransparentControlsPassEventsToTheirParent)
{
    TControl root(nullptr, "root");
    root.setSize(100, 100);
    auto* outer = new TRectangle(&root, "outer");
    outer->setBounds(0, 0, 50, 50);
    outer->setOpacity(0.9f);
    auto* inner = new TRectangle(outer, "inner");
    inner->setBounds(10, 10, 20, 20);
    inner->setOpacity(0.5f);
    auto* label = new TLabel(inner, "label");
    label->setBounds(0, 0, 20, 20);

    EXPECT_FLOAT_EQ(label->absoluteOpacity(), 0.45f);
    EXPECT_EQ(root.controlAt({15, 15}), inner); // the label takes no mouse events
    EXPECT_EQ(root.controlAt({5, 5}), outer);
    EXPECT_EQ(root.controlAt({80, 80}), &root);
    inner->setVisible(false);
    EXPECT_EQ(root.controlAt({15, 15}), outer);
}

TEST(Controls, AChangeAsksToRedrawOnlyTheAreasItTouches)
{
    TControl root(nullptr, "root");
    root.setSize(100, 100);
    std::vector<QRectF> areas;
    root.setRepaintHandler([&](const QRectF& area) { areas.push_back(area); });
    auto* panel = new TRectangle(&root, "panel");
    panel->setBounds(5, 5, 50, 50);
    auto* box = new TRectangle(panel, "box");
    box->setBounds(10, 20, 30, 40);
    areas.clear();
    box->setFillColor(0xFF123456);
    EXPECT_EQ(areas, (std::vector<QRectF>{{15, 25, 30, 40}}));
    areas.clear();
    box->setX(0);
    EXPECT_EQ(areas, (std::vector<QRectF>{{15, 25, 30, 40}, {5, 25, 30, 40}})); // where it was and is
}

namespace {

const QString kLongLine = QStringLiteral("a long line of words that cannot fit into two hundred units of width");

// A free label of the step line's size, 200 wide at (10, 40), in `root` (800 x 600).
TLabel* freeLabel(TControl& root, const QString& text)
{
    root.setSize(800, 600);
    auto* label = new TLabel(&root, "label");
    label->setFontSize(18);
    label->setBounds(10, 40, 200, 10);
    label->setText(text);
    return label;
}

#ifdef Q_OS_LINUX
// The threads of this process.
std::ptrdiff_t threadCount()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}
#endif

} // namespace

TEST(Labels, FreeLabelWrapsDownwardsAndDropsToZeroWidthWhenEmpty)
{
    TControl root(nullptr, "root");
    auto* label = freeLabel(root, "one");
    const float oneLine = label->Height();
    EXPECT_GT(oneLine, 18);
    label->setText(kLongLine);
    EXPECT_GT(label->Height(), 2 * oneLine - 1);
    EXPECT_EQ(label->Y(), 40); // grows downwards from its top edge
    EXPECT_EQ(label->Width(), 200);
    label->setText(QString());
    EXPECT_EQ(label->Width(), 0);
    label->setText("back");
    EXPECT_EQ(label->Width(), 0); // keeps the width until someone sets another

    auto* docked = new TLabel(&root, "docked");
    docked->setFontSize(16);
    docked->setAlign(TAlignLayout::Top);
    docked->setText("Status");
    EXPECT_EQ(docked->Width(), 800);
    EXPECT_NEAR(docked->Height(), 22, 1);
}

TEST(Labels, TextIsMeasuredWhenItComesOnScreenOrByTheLayoutPassAndReadingASizeChangesNothing)
{
    // The same label measured at once, for reference.
    TControl eager(nullptr, "eager");
    const TLabel* reference = freeLabel(eager, kLongLine);

    // A caption docked in a hidden panel takes its height when the panel shows.
    TControl root(nullptr, "root");
    root.setSize(800, 600);
    auto* panel = new TRectangle(&root, "panel");
    panel->setAlign(TAlignLayout::Top);
    panel->setHeight(100);
    panel->setVisible(false);
    auto* caption = new TLabel(panel, "caption");
    caption->setFontSize(16);
    caption->setAlign(TAlignLayout::Top);
    caption->setText("Status");
    auto* below = new TRectangle(panel, "below");
    below->setAlign(TAlignLayout::Top);
    below->setHeight(10);
    panel->setVisible(true);
    EXPECT_NEAR(caption->Height(), 22, 1);
    EXPECT_EQ(below->Y(), caption->Height()); // docking follows the measured height

    // In a tree whose window is not shown yet, a free label's text waits for the layout pass
    // that runs once the window shows: until then its size reads as it was, and reading it,
    // hit-testing over it or preparing it changes nothing and asks for no redraw.
    root.setSizesDeferred(true);
    auto* free = freeLabel(root, kLongLine);
    std::vector<QRectF> redraws;
    root.setRepaintHandler([&](const QRectF& area) { redraws.push_back(area); });
    const QRectF unmeasured(free->X(), free->Y(), free->Width(), free->Height());
    EXPECT_EQ(unmeasured, QRectF(10, 40, 200, 10));
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(free->localRect(), QRectF(0, 0, 200, 10));
        EXPECT_EQ(root.controlAt({20, 45}), panel); // labels take no mouse events
        free->prepare();
    }
    root.performLayout(); // still deferred: the pass leaves it too
    EXPECT_EQ(free->Height(), 10);
    EXPECT_TRUE(redraws.empty());

    root.setSizesDeferred(false);
    root.performLayout();
    EXPECT_EQ(free->Height(), reference->Height());
    EXPECT_FALSE(redraws.empty());
    redraws.clear();
    root.performLayout(); // nothing left to work out
    EXPECT_TRUE(redraws.empty());
    free->setText("one"); // the window shows: measured at once
    EXPECT_GT(free->Height(), 18);
    EXPECT_LT(free->Height(), reference->Height());
}

// A text far taller than the window (a folder path of tens of kilobytes in the list phase) is
// measured and drawn only down to the window's bottom edge: the window shows what Qt draws for
// the whole text, the label keeps the whole text, and a text ten times as long measures the same.
// Once the window reaches further, the layout pass measures further.
TEST(Labels, ATextTallerThanTheWindowIsMeasuredAndDrawnDownToTheWindowsEdge)
{
    QString text;
    for (int i = 0; text.size() < 30000; ++i)
        text += QStringLiteral("/folder%1").arg(i);
    for (const int windowHeight : {200, 400}) {
        TControl root(nullptr, "root");
        root.setSize(400, static_cast<float>(windowHeight));
        auto* label = new TLabel(&root, "label");
        label->setFontSize(18);
        label->setBounds(10, 40, 200, 10);
        label->setText(text);
        const float shown = label->Height();
        EXPECT_EQ(label->Text(), text);
        EXPECT_GE(shown, windowHeight - 40);
        EXPECT_LT(shown, windowHeight - 40 + 2 * QFontMetricsF(label->font()).height());

        const auto canvas = [&](const std::function<void(QPainter&)>& draw) {
            return drawnCanvas(400, windowHeight, draw);
        };
        const QImage drawn = canvas([&](QPainter& p) { root.paintTree(p); });
        const QImage byQt = canvas([&](QPainter& p) {
            p.setFont(label->font());
            p.setPen(QColor::fromRgba(label->FontColor()));
            p.drawText(QRectF(10, 40, 200, 1e6), Qt::TextWordWrap | Qt::AlignTop | label->HorzAlign(), text);
        });
        EXPECT_TRUE(drawn == byQt) << windowHeight;

        label->setText(text.repeated(10));
        EXPECT_EQ(label->Height(), shown) << windowHeight;

        root.setSize(400, static_cast<float>(windowHeight) + 100);
        root.performLayout();
        EXPECT_GE(label->Height(), windowHeight + 100 - 40);
    }
}

// A translucent label draws its text from an opaque picture of it: the pixels of Qt's own
// translucent text, wherever the label falls within a device pixel, at either pixel ratio and
// after anything that shapes the text changes, and without starting a thread.
TEST(Labels, TranslucentTextDrawsAsQtDrawsItWithoutStartingThreads)
{
    struct Case {
        QPointF place;
        qreal ratio;
    };
    const Case cases[] = {{{37, 0}, 1}, {{12.25f, 3.5f}, 1}, {{0.75f, 7.125f}, 2}, {{5, 2.5f}, 2}};
    for (const Case& c : cases) {
        TControl root(nullptr, "root");
        root.setSize(400, 48);
        auto* bar = new TRectangle(&root, "bar");
        bar->setBounds(0, 0, 400, 40);
        bar->setFillColor(0xFF1E2329);
        bar->setOpacity(0.9f);
        auto* label = new TLabel(bar, "label");
        label->setAutoSize(false);
        label->setBounds(static_cast<float>(c.place.x()), static_cast<float>(c.place.y()), 297, 32);
        label->setFontSize(20);
        label->setFontColor(0xFFFFFFFF);
        label->setText("ZANDRIX - Tidyglow");

        // A canvas of the bar's size at the case's pixel ratio, drawn on by `draw`.
        const auto painted = [&c](const std::function<void(QPainter&)>& draw) {
            QImage image((QSizeF(400, 48) * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            draw(painter);
            painter.end();
            return image;
        };
        const auto drawn = [&] { return painted([&](QPainter& painter) { root.paintTree(painter); }); };
        // What Qt draws for the same text straight onto the bar.
        const auto byQt = [&] {
            return painted([&](QPainter& painter) {
                painter.setOpacity(0.9);
                painter.fillRect(QRectF(0, 0, 400, 40), QColor::fromRgba(0xFF1E2329));
                painter.translate(c.place);
                painter.setFont(label->font());
                painter.setPen(QColor::fromRgba(label->FontColor()));
                painter.drawText(label->localRect(),
                                 static_cast<int>(Qt::TextWordWrap | Qt::AlignVCenter | label->HorzAlign()), label->Text());
            });
        };
        const QString where = QStringLiteral("at %1,%2 x%3").arg(c.place.x()).arg(c.place.y()).arg(c.ratio);
        label->prepare();
#ifdef Q_OS_LINUX
        // Qt lends long runs of translucent text to its thread pool; the picture needs none.
        // CTest runs each test in a process of its own, so no drawing has started them before.
        if (&c == cases) {
            const auto before = threadCount();
            (void)drawn();
            EXPECT_EQ(threadCount(), before);
        }
#endif
        EXPECT_TRUE(drawn() == byQt()) << where.toStdString();
        EXPECT_TRUE(drawn() == byQt()) << where.toStdString() << " drawn again";
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"text", [label] { label->setText("Examining..."); }},
            {"colour", [label] { label->setFontColor(0xFFFFFF00); }},
            {"font size", [label] { label->setFontSize(26); }},
            {"alignment", [label] { label->setHorzAlign(Qt::AlignHCenter); }},
            {"width", [label] { label->setWidth(200); }},
        };
        for (const auto& [what, change] : changes) {
            change();
            EXPECT_TRUE(drawn() == byQt()) << where.toStdString() << " after a change of " << what;
        }
    }
}

#ifdef Q_OS_LINUX
TEST(Labels, FontsAreLookedUpOnAThreadOnceTheApplicationHasItsDisplay)
{
    // The test program's application is up: a look-up goes through to Qt's font list on a
    // thread that is not the application's, without being stopped (a look-up still waiting
    // after a minute is stopped, and the test fails).
    std::stop_source stopper;
    auto lookUp = std::async(std::launch::async,
                             [token = stopper.get_token()] { return lookUpFonts(token); });
    const bool finished = lookUp.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    stopper.request_stop();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(lookUp.get());
    const QStringList installed = QFontDatabase::families();
    EXPECT_TRUE(installed.contains(TLabel::fontFamilies().front(), Qt::CaseInsensitive));
}
#endif

TEST(Controls, PicturesAreMadeOnceWhenFirstNeededAndPreparingSkipsHiddenControls)
{
    int made = 0;
    const auto source = [&made] {
        ++made;
        QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        return picture;
    };
    TImageList list;
    list.add(source);
    list.add(source);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(list.picture(1).size(), QSize(4, 4));
    EXPECT_EQ(list.picture(1).size(), QSize(4, 4));
    EXPECT_EQ(made, 1);
    list.prepare(5); // out of range: nothing
    list.prepare();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(list.picture(-1).isNull());

    made = 0;
    TControl root(nullptr, "root");
    root.setSize(100, 100);
    auto* shown = new TImage(&root, "shown");
    shown->setBitmapSource(source);
    auto* hiddenPanel = new TRectangle(&root, "hiddenPanel");
    hiddenPanel->setVisible(false);
    auto* hidden = new TImage(hiddenPanel, "hidden");
    hidden->setBitmapSource(source);
    root.prepareShown();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(shown->Bitmap().isNull());
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(hidden->Bitmap().isNull()); // asked for, it is made
    EXPECT_EQ(made, 2);
}

class GifPlayerTest : public ::testing::Test {
protected:
    QString gif(const char* name, const std::vector<fixtures::GifFrame>& frames)
    {
        const QString path = dir.filePath(name);
        fixtures::writeGif(path, frames);
        return path;
    }
    QRgb shown() const { return image->Bitmap().isNull() ? 0 : image->Bitmap().pixel(0, 0); }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ManualClock clock;
    TControl root{nullptr, "root"};
    TImage* image = new TImage(&root, "image");
    TGifPlayer player{clock};
};

TEST_F(GifPlayerTest, PlaysEachFrameForItsDelayAndLoopsForEver)
{
    player.setImage(image);
    player.LoadFromFile(gif("a.gif", {{0xFFFF0000, 3}, {0xFF00FF00, 0}, {0xFF0000FF, 5}}));
    EXPECT_EQ(shown(), 0xFFFF0000u); // first frame at once, before playing
    player.Play();
    clock.advance(29);
    EXPECT_EQ(shown(), 0xFFFF0000u);
    clock.advance(1);
    EXPECT_EQ(shown(), 0xFF00FF00u);
    clock.advance(99); // a delay of 0 counts as 100 ms
    EXPECT_EQ(shown(), 0xFF00FF00u);
    clock.advance(1);
    EXPECT_EQ(shown(), 0xFF0000FFu);
    clock.advance(50);
    EXPECT_EQ(shown(), 0xFFFF0000u); // back to the first
    EXPECT_EQ(player.decodedFrames(), 3);
    clock.advance(150); // the second cycle plays the frames decoded in the first
    EXPECT_EQ(shown(), 0xFF0000FFu);
    EXPECT_EQ(player.decodedFrames(), 3);
    EXPECT_EQ(TGifPlayer::effectiveDelay(0), 100);
    EXPECT_EQ(TGifPlayer::effectiveDelay(1), 3);
    EXPECT_EQ(TGifPlayer::effectiveDelay(30), 30);
}

TEST_F(GifPlayerTest, LoadingWhilePlayingGoesOnWithTheNewFramesAndPlayTwiceChangesNothing)
{
    player.setImage(image);
    player.LoadFromFile(gif("a.gif", {{0xFFFF0000, 3}, {0xFF00FF00, 3}}));
    player.Play();
    clock.advance(20);
    player.Play(); // already playing: the frame still changes at 30 ms
    clock.advance(10);
    EXPECT_EQ(shown(), 0xFF00FF00u);
    player.LoadFromFile(gif("b.gif", {{0xFF000001, 5}, {0xFF000002, 5}}));
    EXPECT_EQ(shown(), 0xFF000001u);
    EXPECT_TRUE(player.isPlaying());
    clock.advance(50);
    EXPECT_EQ(shown(), 0xFF000002u);
}

TEST_F(GifPlayerTest, StopRewindsButLeavesTheLastFrameShown)
{
    player.setImage(image);
    player.LoadFromFile(gif("a.gif", {{0xFFFF0000, 3}, {0xFF00FF00, 3}, {0xFF0000FF, 3}}));
    player.Play();
    clock.advance(30);
    player.stop();
    clock.advance(300);
    EXPECT_EQ(shown(), 0xFF00FF00u);
    EXPECT_EQ(player.currentFrame(), 0);
    player.Play();
    clock.advance(30);
    EXPECT_EQ(shown(), 0xFF00FF00u); // the rewound player steps on from the first frame
}

TEST_F(GifPlayerTest, AFirstFrameDecodedAheadIsTakenOnlyWhileTheFileHoldsItsBytes)
{
    const QString path = gif("a.gif", {{0xFFFF0000, 3}, {0xFF00FF00, 3}});
    const QString other = gif("b.gif", {{0xFF00FFFF, 3}});
    const QByteArray redBytes = readFile(path);
    const QByteArray blueBytes = readFile(gif("c.gif", {{0xFF0000FF, 3}, {0xFF00FF00, 3}}));
    const auto playerWith = [&](const QByteArray& bytes) {
        auto ahead = std::make_shared<TGifPlayer::ReadAhead>(path, bytes);
        return std::pair{std::make_unique<TGifPlayer>(clock, ahead), ahead};
    };

    // The file holds the bytes decoded ahead: taken, and it plays on from there.
    {
        auto [loader, readAhead] = playerWith(redBytes);
        loader->setImage(image);
        loader->LoadFromFile(path);
        EXPECT_TRUE(readAhead->taken());
        EXPECT_EQ(shown(), 0xFFFF0000u);
        loader->Play();
        clock.advance(30);
        EXPECT_EQ(shown(), 0xFF00FF00u);
    }
    // The file holds other bytes than those decoded ahead: the file on the disk is what shows,
    // and the frame decoded ahead is not offered again.
    {
        auto [loader, readAhead] = playerWith(blueBytes);
        loader->setImage(image);
        loader->LoadFromFile(path);
        EXPECT_FALSE(readAhead->taken());
        EXPECT_EQ(shown(), 0xFFFF0000u);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(dir.filePath("c.gif"), path));
        loader->LoadFromFile(path);
        EXPECT_FALSE(readAhead->taken());
        EXPECT_EQ(shown(), 0xFF0000FFu);
    }
    // Another file is loaded first: it shows, and the frame decoded ahead waits for its own file,
    // which now holds the blue bytes.
    {
        auto [loader, readAhead] = playerWith(blueBytes);
        loader->setImage(image);
        loader->LoadFromFile(other);
        EXPECT_FALSE(readAhead->taken());
        EXPECT_EQ(shown(), 0xFF00FFFFu);
        loader->LoadFromFile(path);
        EXPECT_TRUE(readAhead->taken());
        EXPECT_EQ(shown(), 0xFF0000FFu);
    }
}

namespace {

// Runs work on a thread of its own and answers whether it returned. A call that waits on the
// FIFO at fifo never would: after 10 s the FIFO is opened for writing and closed, which lets
// it go.
bool returnsWithoutWaitingOn(const QString& fifo, const std::function<void()>& work)
{
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer); // and the reader meets the end of the file
    done.wait();
    return false;
}

} // namespace

TEST_F(GifPlayerTest, MissingEmptyCorruptOrSpecialFilesLeaveThePictureAsItWas)
{
    player.setImage(image);
    player.LoadFromFile(gif("a.gif", {{0xFFFF0000, 3}, {0xFF00FF00, 3}}));
    player.Play();
    QFile empty(dir.filePath("empty.gif"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    QFile corrupt(dir.filePath("corrupt.gif"));
    corrupt.open(QIODevice::WriteOnly);
    corrupt.write("GIF89a\x01\x00garbage");
    corrupt.close();
    // A FIFO nobody writes to, a folder and a device: nothing to play, and nothing to wait for.
    const QString fifo = dir.filePath("fifo.gif");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.gif"));
    const QString playing = player.fileName();
    for (const QString& path : {dir.filePath("missing.gif"), empty.fileName(), corrupt.fileName(), fifo,
                                dir.filePath("folder.gif"), QStringLiteral("/dev/zero")}) {
        EXPECT_TRUE(returnsWithoutWaitingOn(fifo, [&] { player.LoadFromFile(path); })) << path.toStdString();
        EXPECT_EQ(player.fileName(), playing) << path.toStdString();
        EXPECT_EQ(shown(), 0xFFFF0000u);
    }
    clock.advance(30);
    EXPECT_EQ(shown(), 0xFF00FF00u); // still playing the old frames
}

// Frames kept packed and unpacked for show are Qt's own decoded frames, premultiplied, pixel
// for pixel: over a whole cycle of a real asset (transparency, local colour tables) and again
// in the second cycle, which plays the frames kept from the first.
TEST_F(GifPlayerTest, ShowsEachFrameExactlyAsQtDecodesIt)
{
    const QString pie = QString::fromUtf8(testpaths::assets) + QStringLiteral("/media/PIE.gif");
    QImageReader reader(pie, "gif");
    std::vector<QImage> expected;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        expected.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    ASSERT_EQ(expected.size(), 92u);
    player.setImage(image);
    player.LoadFromFile(pie);
    player.Play();
    const QImage held = image->Bitmap(); // a copy held elsewhere keeps its pixels
    for (std::size_t shown = 0; shown < expected.size() + 5; ++shown) {
        const QImage& want = expected[shown % expected.size()];
        ASSERT_EQ(image->Bitmap().format(), QImage::Format_ARGB32_Premultiplied);
        ASSERT_TRUE(image->Bitmap() == want) << "frame " << shown;
        clock.advance(30);
    }
    EXPECT_TRUE(held == expected[0]);
}

// An unscaled picture at a fractional place, as the GIF box stands, is drawn as a plain copy at
// the nearest device pixel: the same pixels as Qt's smoothed drawing of it, whatever the place,
// opacity and area redrawn.
TEST(Images, AnUnscaledPictureAtAFractionalPlaceDrawsAsQtSmoothsIt)
{
    QImage bitmap(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const int a = (x * 37 + y * 11) % 256;
            bitmap.setPixel(x, y, qPremultiply(qRgba((x * 53) % 256, (y * 97) % 256, (x * y) % 256, a)));
        }
    struct Case {
        QPointF parent, place;
        float opacity;
        QRect redrawn;
    };
    const Case cases[] = {
        {{0, 32}, {261.5f, 124.8f}, 1.0f, {0, 0, 400, 300}},
        {{128, 32}, {7.5f, 3.25f}, 1.0f, {140, 40, 20, 20}},
        {{0.25f, 0.5f}, {10.25f, 3.75f}, 0.6561f, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        TControl root(nullptr, "root");
        root.setSize(400, 300);
        auto* panel = new TControl(&root, "panel");
        panel->setBounds(static_cast<float>(c.parent.x()), static_cast<float>(c.parent.y()), 300, 250);
        panel->setOpacity(c.opacity);
        auto* picture = new TImage(panel, "picture");
        picture->setBounds(static_cast<float>(c.place.x()), static_cast<float>(c.place.y()), 40, 30);
        picture->setBitmap(bitmap);

        QImage drawn(400, 300, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(0xFF2F373F);
        QImage smoothed = drawn;
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRegion(QRegion(c.redrawn));
            root.paintTree(painter);
        }
        {
            QPainter painter(&smoothed);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setClipRegion(QRegion(c.redrawn));
            painter.setOpacity(c.opacity);
            painter.drawImage(QRectF(c.parent + c.place, QSizeF(40, 30)), bitmap);
        }
        EXPECT_TRUE(drawn == smoothed) << c.place.x() << "," << c.place.y();
    }
}

// A window redraws an area of several rectangles (a GIF frame and the text line under it) to
// the pixels a whole redraw gives, and without waking a thread.
TEST(Images, ARedrawOfSeveralAreasDrawsWhatAWholeRedrawDoesWithoutStartingThreads)
{
    TForm form;
    form.setClientSize(400, 320);
    auto* panel = new TRectangle(&form.root(), "panel");
    panel->setAlign(TAlignLayout::Client);
    panel->setFillColor(0xFF2F373F);
    QImage frame(200, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, qPremultiply(qRgba(x, y, (x * y) % 256, (x + y) % 256)));
    auto* picture = new TImage(panel, "picture");
    picture->setBounds(100.5f, 24.25f, 200, 200);
    picture->setBitmap(frame);
    auto* line = new TLabel(panel, "line");
    line->setFontSize(18);
    line->setFontColor(0xFFD3D3D3);
    line->setHorzAlign(Qt::AlignHCenter);
    line->setBounds(0, 240, 400, 24);
    line->setText("Examining registry entries...");

    const auto rendered = [&form](const QRegion& area, QImage image) {
        // The area is drawn with its bounding rectangle's corner at the given point.
        form.render(&image, area.boundingRect().topLeft(), area, QWidget::RenderFlags());
        return image;
    };
    QImage blank(400, 320, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    const QImage whole = rendered(QRegion(0, 0, 400, 320), blank);
    QImage wiped = whole;
    const QRegion area = QRegion(100, 24, 202, 202) + QRegion(0, 240, 400, 28);
    ASSERT_GT(area.rectCount(), 1);
    {
        QPainter painter(&wiped);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : area)
            painter.fillRect(rect, Qt::magenta);
    }
#ifdef Q_OS_LINUX
    const auto before = threadCount();
#endif
    EXPECT_TRUE(rendered(area, wiped) == whole);
#ifdef Q_OS_LINUX
    EXPECT_EQ(threadCount(), before);
#endif
}

// Angle of the red needle in degrees clockwise from straight up, seen from its hub.
double needleAngle(const QImage& image, QPointF hub)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const QPointF d = QPointF(x + 0.5, y + 0.5) - hub;
            if (qRed(p) > 200 && qGreen(p) < 60 && std::hypot(d.x(), d.y()) > image.width() * 0.08) {
                sx += d.x();
                sy += d.y();
                ++n;
            }
        }
    return n == 0 ? qQNaN() : qRadiansToDegrees(std::atan2(sx, -sy));
}

class AnimatedImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(QString::fromUtf8(testpaths::testData) + QStringLiteral("/needle.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        needle->setData(file.readAll());
        needle->setSize(200, 200);
        ASSERT_TRUE(needle->hasAnimation());
    }
    double restingAngle() const
    {
        return needleAngle(needle->renderFrame(needle->currentFrame(), {200, 200}), {100, 120});
    }

    ManualClock clock;
    TControl root{nullptr, "root"};
    TSkAnimatedImage* needle = new TSkAnimatedImage(&root, "needle", clock);
};

TEST_F(AnimatedImageTest, PlaysOnceToTheStopProgressAndHoldsThatFrame)
{
    EXPECT_EQ(needle->totalFrames(), 180);
    needle->setStopProgress(0.4);
    needle->Start();
    EXPECT_EQ(needle->currentFrame(), 0);
    clock.advance(600);
    EXPECT_EQ(needle->currentFrame(), 36);
    clock.advance(600); // 1.2 s: frame 72
    EXPECT_EQ(needle->currentFrame(), 72);
    EXPECT_FALSE(needle->isRunning());
    clock.advance(3000);
    EXPECT_EQ(needle->currentFrame(), 72);
    EXPECT_NEAR(restingAngle(), 103, 2);

    // Start again: from progress 0, even after finishing.
    needle->Start();
    EXPECT_EQ(needle->currentFrame(), 0);
    EXPECT_NEAR(restingAngle(), -105, 2);
}

TEST_F(AnimatedImageTest, StopProgressZeroShowsTheFirstFrameAtOnceAndProgressIsLimited)
{
    needle->setStopProgress(0.4);
    needle->Start();
    clock.advance(500);
    needle->setStopProgress(-3);
    EXPECT_EQ(needle->StopProgress(), 0);
    needle->Start();
    EXPECT_EQ(needle->currentFrame(), 0);
    EXPECT_FALSE(needle->isRunning());
    EXPECT_NEAR(restingAngle(), -105, 2);
    needle->setStopProgress(7);
    EXPECT_EQ(needle->StopProgress(), 1);
}

TEST_F(AnimatedImageTest, EachPaintShowsOnlyTheCurrentFrame)
{
    // The picture on show is redrawn in place: a later frame must replace the earlier one
    // completely, with nothing of it left behind.
    const auto painted = [&] {
        QImage screen(200, 200, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::transparent);
        QPainter painter(&screen);
        root.paintTree(painter);
        return screen;
    };
    needle->setStopProgress(0.4);
    needle->Start();
    EXPECT_NEAR(needleAngle(painted(), {100, 120}), -105, 2);
    clock.advance(1200);
    EXPECT_NEAR(needleAngle(painted(), {100, 120}), 103, 2);
    EXPECT_TRUE(painted() == needle->renderFrame(72, {200, 200}));
}

#ifdef Q_OS_LINUX
TEST_F(AnimatedImageTest, DrawingAFrameStartsNoThread)
{
    // Frames are drawn on the calling thread: a renderer with a pool of its own would leave its
    // threads waiting, idle, for the rest of the run. CTest runs each test in a process of its
    // own, so nothing has drawn a frame before this one.
    const auto before = threadCount();
    const QImage frame = needle->renderFrame(72, {200, 200});
    EXPECT_NE(frame.pixel(100, 120), 0u);
    EXPECT_EQ(threadCount(), before);
}
#endif

TEST(AnimatedImage, CorruptOrEmptyDataDrawsNothing)
{
    ManualClock clock;
    TControl root(nullptr, "root");
    auto* image = new TSkAnimatedImage(&root, "broken", clock);
    for (const QByteArray& data : {QByteArray("{\"v\":\"5.5.1\",\"layers\":[{"), QByteArray()}) {
        image->setData(data);
        EXPECT_FALSE(image->hasAnimation());
        image->Start();
        clock.advance(1000);
        const QImage picture = image->renderFrame(0, {32, 32});
        EXPECT_EQ(picture.pixel(16, 16), 0u);
    }
}

} // namespace
