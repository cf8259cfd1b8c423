// The main window: its tree, docking, the centring rule and start-up, and how it looks.
#include "support/formfixture.h"

#include "assets/assets.h"
#include "main/design.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using fixtures::FormFixture;
using namespace toolkit;

namespace {

QRectF geometry(const TControl* c)
{
    return {c->X(), c->Y(), c->Width(), c->Height()};
}

// Counts the events of one type that reach the object it watches.
class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, int& count) : m_type(type), m_count(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

using AppFormLayout = FormFixture;

TEST_F(AppFormLayout, DockingGivesTheTitleBarButtonsAndSidebarTheirPlaces)
{
    auto& f = create();
    EXPECT_EQ(geometry(f.Rectangle3), QRectF(0, 0, 723, 32));
    EXPECT_EQ(geometry(f.Image2), QRectF(0, 0, 32, 32));
    EXPECT_EQ(geometry(f.Label7), QRectF(37, 0, 297, 32));
    EXPECT_EQ(geometry(f.Rectangle7), QRectF(627, 0, 96, 32));
    EXPECT_EQ(geometry(f.Rectangle8), QRectF(0, 4, 96, 24));
    // About, minimise, maximise/restore, close from left to right, without gaps.
    EXPECT_EQ(geometry(f.Rectangle13), QRectF(0, 0, 24, 24));
    EXPECT_EQ(geometry(f.Rectangle4), QRectF(24, 0, 24, 24));
    EXPECT_EQ(geometry(f.Rectangle5), QRectF(48, 0, 24, 24));
    EXPECT_EQ(geometry(f.Rectangle6), QRectF(72, 0, 24, 24));
    EXPECT_EQ(geometry(f.Glyph3), QRectF(0, 0, 24, 24));
    EXPECT_NEAR(f.Glyph3->absoluteOpacity(), 0.6561, 1e-4);
    EXPECT_EQ((std::vector{f.Glyph1->ImageIndex(), f.Glyph2->ImageIndex(), f.Glyph3->ImageIndex(),
                           f.Glyph5->ImageIndex(), f.Glyph4->ImageIndex()}),
              (std::vector{4, 2, 0, 8, -1}));

    // The sidebar is hidden at start; its sections are laid out all the same.
    EXPECT_FALSE(f.Rectangle2->Visible());
    EXPECT_EQ(geometry(f.Rectangle1), QRectF(0, 32, 723, 512));
    f.Rectangle2->setVisible(true);
    EXPECT_EQ(geometry(f.Rectangle2), QRectF(0, 32, 128, 512));
    EXPECT_EQ(geometry(f.Rectangle1), QRectF(128, 32, 595, 512));
    const std::vector<std::tuple<TRectangle*, TImage*, TLabel*, const char*>> sections = {
        {f.Rectangle9, f.Image3, f.Label1, "Status"},   {f.Rectangle14, f.Image7, f.Label8, "RAM"},
        {f.Rectangle11, f.Image5, f.Label3, "Registry"}, {f.Rectangle10, f.Image4, f.Label2, "Drives"},
        {f.Rectangle12, f.Image6, f.Label4, "Gaming"}};
    float y = 0;
    for (const auto& [section, picture, caption, text] : sections) {
        EXPECT_EQ(geometry(section), QRectF(0, y, 128, 100)) << text;
        EXPECT_EQ(geometry(picture), QRectF(32, 8, 64, 64)) << text;
        EXPECT_EQ(caption->X(), 0) << text;
        EXPECT_EQ(caption->Y(), 72) << text;
        EXPECT_EQ(caption->Width(), 128) << text;
        EXPECT_NEAR(caption->Height(), 22, 1) << text;
        EXPECT_EQ(caption->Text(), text);
        EXPECT_FALSE(picture->HitTest());
        EXPECT_FALSE(caption->HitTest());
        y += 100;
    }
    EXPECT_EQ(f.Rectangle9->FillColor(), 0xFF2F373Fu);
    EXPECT_EQ(f.Rectangle14->FillColor(), 0xFF22282Du);
}

TEST_F(AppFormLayout, CentringRulePlacesTheContentForEachPanelSize)
{
    auto& f = create();
    struct Case {
        int clientWidth, clientHeight;
        bool sidebar;
        QPointF image1, label5, glyph4, label6;
    };
    const Case cases[] = {
        {723, 544, false, {261.5, 124.8}, {111.5, 340.8}, {233.5, 102.4}, {183.5, 374.4}},
        {723, 544, true, {197.5, 124.8}, {47.5, 340.8}, {169.5, 102.4}, {119.5, 374.4}},
        {1792, 1040, false, {796, 323.2}, {646, 539.2}, {768, 300.8}, {718, 572.8}},
    };
    for (const Case& c : cases) {
        f.Rectangle2->setVisible(c.sidebar);
        f.setClientSize(c.clientWidth, c.clientHeight);
        f.FormResize();
        const auto near = [](const TControl* control, QPointF expected) {
            return std::abs(control->X() - expected.x()) < 1e-3 && std::abs(control->Y() - expected.y()) < 1e-3;
        };
        EXPECT_TRUE(near(f.Image1, c.image1)) << c.clientWidth << " " << f.Image1->X() << "," << f.Image1->Y();
        EXPECT_TRUE(near(f.Label5, c.label5)) << c.clientWidth << " " << f.Label5->X() << "," << f.Label5->Y();
        EXPECT_TRUE(near(f.Glyph4, c.glyph4)) << c.clientWidth;
        EXPECT_TRUE(near(f.SkAnimatedImageComplete, c.glyph4)) << c.clientWidth;
        EXPECT_TRUE(near(f.SkAnimatedImageGauge, c.glyph4)) << c.clientWidth;
        EXPECT_TRUE(near(f.Label6, c.label6)) << c.clientWidth;
    }
}

TEST_F(AppFormLayout, StartsWithTheStatusExaminationUnderWayAndTheCollectorsOnTheFirstTick)
{
    auto& f = create();
    EXPECT_EQ(f.Caption(), "ZANDRIX - Tidyglow");
    EXPECT_EQ(f.width(), 723);
    EXPECT_EQ(f.height(), 544);
    EXPECT_EQ(stepLine(), "Examining...");
    EXPECT_TRUE(stepLineShown());
    EXPECT_TRUE(f.Image1->Visible());
    EXPECT_EQ(verdict(), "");
    EXPECT_FALSE(sidebarShown());
    EXPECT_FALSE(f.SkAnimatedImageGauge->Visible());
    EXPECT_FALSE(f.SkAnimatedImageComplete->Visible());
    EXPECT_TRUE(f.TimerStatus.Enabled());
    EXPECT_FALSE(f.Image1->Bitmap().isNull()); // the Status GIF is playing
    EXPECT_EQ(collectorStarts, 0);
    clock.advance(1);
    EXPECT_EQ(collectorStarts, 1);
    clock.advance(100);
    EXPECT_EQ(collectorStarts, 1);
    EXPECT_FALSE(f.TimerStart.Enabled());
}

TEST_F(AppFormLayout, TheProgramsStartUpFilesAreMadeOnAThreadAndTheirErrorStopsTheWindow)
{
    // The program's own services start reading the names and writing the media files at once,
    // on a thread of their own; the window takes what they made.
    const QString folder = runtimeDir.path() + "/tidyglow/";
    {
        auto services = tidyglow::AppFormServices::system();
        services.startCollectors = nullptr;
        std::shared_ptr<toolkit::TGifPlayer::ReadAhead> firstGif;
        services.startUpFiles = [made = services.startUpFiles, &firstGif] {
            tidyglow::StartUpFiles files = made();
            firstGif = files.firstGif;
            return files;
        };
        tidyglow::TAppForm window(clock, std::move(services));
        EXPECT_EQ(window.Caption(), "ZANDRIX - Tidyglow");
        EXPECT_EQ(window.TempPath(), folder);
        for (const char* file : {"DISK.gif", "DOUBLE.gif", "GAMING.gif", "PIE.gif", "GEAR.gif", "STATUS.gif",
                                 "FOUND.wav", "FIXED.wav", "COMPLETE.wav"})
            EXPECT_GT(QFileInfo(folder + file).size(), 0) << file;
        EXPECT_FALSE(window.Image1->Bitmap().isNull()); // the Status GIF plays from its file
        // ... starting from the first frame decoded on that thread.
        ASSERT_TRUE(firstGif);
        EXPECT_TRUE(firstGif->taken());
    }

    // A file that cannot be written: the error made on that thread stops the window's
    // construction, as it would have on the window's own thread, and the later files are not
    // written.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder + "PIE.gif"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto services = tidyglow::AppFormServices::system();
    services.startCollectors = nullptr;
    try {
        tidyglow::TAppForm window(clock, std::move(services));
        ADD_FAILURE() << "the window was built without its media";
    } catch (const assets::AssetError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + (folder + "PIE.gif").toStdString() + "\". Is a directory");
    }
    EXPECT_GT(QFileInfo(folder + "GAMING.gif").size(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + "GEAR.gif"));
}

TEST_F(AppFormLayout, OnAShownWindowTheCollectorsWaitTillItsFirstFrameHasSettled)
{
    auto& f = create();
    int paints = 0;
    EventCounter counter(QEvent::Paint, paints);
    f.installEventFilter(&counter);
    f.show();
    clock.advance(1); // the tick comes while the window system is still putting the window up
    EXPECT_EQ(collectorStarts, 0);
    EXPECT_FALSE(f.TimerStart.Enabled());
    for (int i = 0; i < 20 && paints == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_GE(paints, 1);
    // They start once the window system has had the time to put that frame on the screen.
    constexpr int settle = tidyglow::design::kFirstFrameSettle;
    clock.advance(settle - 1);
    EXPECT_EQ(collectorStarts, 0);
    clock.advance(1);
    EXPECT_EQ(collectorStarts, 1);
    clock.advance(100);
    f.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(collectorStarts, 1);
}

TEST_F(AppFormLayout, RendersTitleBarPanelAndStepText)
{
    auto& f = create();
    const QImage shot = f.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), QSize(723, 544));
    // The title bar is 0.9 opaque over the desktop; the panel is opaque.
    const QRgb bar = shot.pixel(450, 16);
    EXPECT_NEAR(qAlpha(bar), 230, 2);
    EXPECT_NEAR(qRed(bar), 0x20, 2);
    EXPECT_NEAR(qGreen(bar), 0x2A, 2);
    EXPECT_NEAR(qBlue(bar), 0x2F, 2);
    EXPECT_EQ(shot.pixel(20, 500), 0xFF2F373Fu);
    EXPECT_EQ(shot.pixel(700, 100), 0xFF2F373Fu);
    // "Examining..." in light grey, centred under the GIF box.
    int light = 0;
    for (int y = 373; y < 397; ++y)
        for (int x = 300; x < 420; ++x)
            light += qRed(shot.pixel(x, y)) > 150 ? 1 : 0;
    EXPECT_GT(light, 40);
    int lightOutside = 0;
    for (int y = 373; y < 397; ++y)
        for (int x = 40; x < 200; ++x)
            lightOutside += qRed(shot.pixel(x, y)) > 150 ? 1 : 0;
    EXPECT_EQ(lightOutside, 0);
    // White title text beside the icon.
    int white = 0;
    for (int y = 4; y < 28; ++y)
        for (int x = 40; x < 200; ++x)
            white += qRed(shot.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 60);
}

} // namespace
