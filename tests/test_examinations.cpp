// The sections, the Status examination and the RAM and Gaming repairs, on the manual clock.
#include "support/formfixture.h"

#include <QFile>
#include <QMap>

#include <sys/stat.h>

#include <gtest/gtest.h>

using fixtures::FormFixture;
using fixtures::Section;
using namespace toolkit;

namespace {

class Examinations : public FormFixture {
protected:
    // Runs the current examination tick by tick for `ms`, noting the step text at every tick.
    QMap<int, QString> textsOver(int ms, int step = 500)
    {
        QMap<int, QString> texts;
        // The key is the time since the call, and QMap keeps its keys sorted, so values() lists
        // the texts in the order of time: 2500 ms give five, at 500 to 2500. A rest shorter than a
        // step is not run; 1200 ms would end at 1000.
        for (int t = step; t <= ms; t += step) {
            clock.advance(step);
            texts[t] = stepLine();
        }
        return texts;
    }
    // Draws giving tallies RAM 1, drives 5 + d, registry 5 + r, gaming 3 + g.
    tidyglow::TAppForm& createWith(int d, int r, int g) { return create({d, r, g}); }
};

TEST_F(Examinations, TalliesAreDrawnInTheirRanges)
{
    // Drives get 5 + 9 = 14 and registry 5 + 0 = 5, so two draws handed to the wrong tallies would
    // show. Gaming gets 3 + 2 = 5.
    auto& f = createWith(9, 0, 2);
    EXPECT_EQ(f.RamIssues, 1);
    EXPECT_EQ(f.DriveIssues, 14);
    EXPECT_EQ(f.RegistryIssues, 5);
    EXPECT_EQ(f.GamingIssues, 5);
}

TEST_F(Examinations, StatusTimelineEndsInTheVerdictCentredBesideTheNewSidebar)
{
    auto& f = createWith(9, 9, 2); // 1 + 14 + 14 + 5 = 34
    QMap<int, QString> texts;
    // Noted inside the loop because the player has stopped by the time the verdict is up, and the
    // texts alone would not show which GIF was playing.
    bool pieSeen = false;
    for (int t = 500; t <= 4500; t += 500) {
        clock.advance(500);
        texts[t] = stepLine();
        if (t == 2500)
            pieSeen = f.GifPlayer->fileName().endsWith("/PIE.gif") && f.GifPlayer->isPlaying();
    }
    EXPECT_EQ(texts[500], "Examining connected hard drives...");
    EXPECT_EQ(texts[1000], "Examining registry entries...");
    EXPECT_EQ(texts[1500], "Examining gaming performance...");
    EXPECT_EQ(texts[2000], "Calculating results...");
    // The report text stands for five ticks; the verdict comes only with the tenth, at 5000 ms.
    for (int t = 2500; t <= 4500; t += 500)
        EXPECT_EQ(texts[t], "Generating status report...") << t;
    EXPECT_TRUE(pieSeen) << "PIE.gif is loaded and playing at the 2500 ms step";
    // Frames are decoded as they fall due: 2000 ms of PIE.gif at 30 ms a frame, and its first.
    EXPECT_EQ(f.GifPlayer->decodedFrames(), 1 + 2000 / 30);
    EXPECT_FALSE(sidebarShown());

    // This one tick ends the run: it brings the sidebar and the verdict, stops the timer and the
    // GIF and sets the step counter back, so that the next section starts from zero.
    clock.advance(500);
    EXPECT_TRUE(sidebarShown());
    EXPECT_EQ(stepLine(), "");
    EXPECT_FALSE(f.Image1->Visible());
    EXPECT_FALSE(f.GifPlayer->isPlaying());
    EXPECT_FALSE(f.TimerStatus.Enabled());
    EXPECT_EQ(f.StepCounter, 0);
    EXPECT_EQ(verdict(), "We found 34 issues!");
    EXPECT_EQ(verdictColour(), 0xFFFFFF00u);
    EXPECT_TRUE(f.SkAnimatedImageGauge->Visible());
    EXPECT_DOUBLE_EQ(f.SkAnimatedImageGauge->StopProgress(), 0.4);
    // Centred in the panel narrowed by the sidebar (595 wide), in the same tick.
    EXPECT_FLOAT_EQ(f.SkAnimatedImageGauge->X(), 169.5f);
    EXPECT_FLOAT_EQ(f.SkAnimatedImageGauge->Y(), 102.4f);
    EXPECT_FLOAT_EQ(f.Label6->X(), 119.5f);
    EXPECT_FLOAT_EQ(f.Label6->Y(), 374.4f);
    EXPECT_EQ(sounds, QStringList{"FOUND.wav"});
    clock.advance(1200);
    // 72 frames in 1200 ms are 60 a second, the same pace as the 180 frames in 3000 ms of the
    // completion animation in the RAM test.
    EXPECT_EQ(f.SkAnimatedImageGauge->currentFrame(), 72);
}

TEST_F(Examinations, VerdictTextAndGaugeFollowTheTotal)
{
    struct Case {
        int total;
        double stop;
    };
    // The totals stand in pairs at the edges of the steps: 5 still stops the gauge at 0.15 and 6
    // moves it to 0.2, and likewise at 10 and 11, 15 and 16, 20 and 21.
    const Case cases[] = {{1, 0.15}, {5, 0.15}, {6, 0.2}, {10, 0.2}, {11, 0.25},
                          {15, 0.25}, {16, 0.3}, {20, 0.3}, {21, 0.4}, {34, 0.4}};
    auto& f = create();
    // The form starts with a Status run of its own, and the sidebar appears only when that run
    // ends, so the sections are opened after it.
    finishFirstStatus();
    for (const Case& c : cases) {
        // The whole total goes into one tally and the other three are cleared, so the sum Status
        // works out is exactly the total of the case.
        f.RamIssues = c.total;
        f.DriveIssues = f.RegistryIssues = f.GamingIssues = 0;
        // Opening the section that is already open does nothing, so Status runs again only after
        // another one was opened. No time passes in RAM, so its repair does not finish and the
        // tally set above stays.
        open(Section::RAM);
        open(Section::Status);
        // Cleared after the openings, so the list holds only what the coming run plays.
        sounds.clear();
        clock.advance(5000);
        EXPECT_DOUBLE_EQ(f.SkAnimatedImageGauge->StopProgress(), c.stop) << c.total;
        EXPECT_EQ(verdict(), c.total == 1 ? QString("We found 1 issue!")
                                                 : QString("We found %1 issues!").arg(c.total));
        EXPECT_EQ(verdictColour(), 0xFFFFFF00u);
        EXPECT_EQ(sounds, QStringList{"FOUND.wav"});
    }

    f.RamIssues = 0;
    open(Section::RAM);
    f.RamIssues = 0;
    open(Section::Status);
    sounds.clear();
    clock.advance(5000);
    EXPECT_EQ(verdict(), "No issues found! You can close the program with peace of mind, for now.");
    // The colours are ARGB: opaque green when nothing is found, opaque yellow when there are
    // issues. The gauge then has nowhere to go, so it must stand at frame 0 and not merely be on
    // its way back.
    EXPECT_EQ(verdictColour(), 0xFF00FF00u);
    EXPECT_EQ(f.SkAnimatedImageGauge->StopProgress(), 0);
    EXPECT_EQ(f.SkAnimatedImageGauge->currentFrame(), 0);
    EXPECT_FALSE(f.SkAnimatedImageGauge->isRunning());
    EXPECT_EQ(sounds, QStringList{"COMPLETE.wav"});
}

TEST_F(Examinations, RamRepairTimelineVerdictAndEffectOnTheNextStatus)
{
    auto& f = createWith(0, 0, 0); // 1 + 5 + 5 + 3 = 14
    finishFirstStatus();
    EXPECT_EQ(verdict(), "We found 14 issues!");
    // The second run starts with the tally already at 0 and must still give the same verdict; the
    // Gaming repair differs here and says that it found nothing.
    for (int run = 0; run < 2; ++run) {
        if (run > 0)
            open(Section::Gaming); // away (a Gaming run cut off at once) and back
        sounds.clear();
        open(Section::RAM);
        EXPECT_EQ(stepLine(), "Examining physical memory...");
        EXPECT_EQ(f.Label5->Width(), 500);
        EXPECT_TRUE(f.Image1->Visible());
        // Opening the section must clear the verdict left by the run before, and it stays clear
        // until the last tick.
        EXPECT_EQ(verdict(), "");
        const auto texts = textsOver(2500);
        // The cleaning text fills the ticks at 2000 and 2500 ms, so five ticks show four different
        // texts, and the sixth, at 3000 ms, brings the verdict.
        EXPECT_EQ(texts.values(), (QStringList{"Examining available memory...", "Compressing buffer and swap...",
                                               "Freeing up cache memory...", "Cleaning up memory...",
                                               "Cleaning up memory..."}));
        EXPECT_EQ(verdict(), "");
        clock.advance(500);
        EXPECT_EQ(verdict(), "Unused RAM has been cleared");
        EXPECT_EQ(verdictColour(), 0xFF00FF00u);
        EXPECT_FALSE(stepLineShown());
        EXPECT_EQ(stepLine(), "");
        EXPECT_EQ(f.Label5->Width(), 0);
        EXPECT_FALSE(f.Image1->Visible());
        EXPECT_TRUE(f.SkAnimatedImageComplete->Visible());
        EXPECT_TRUE(f.SkAnimatedImageComplete->isRunning());
        EXPECT_FALSE(f.TimerRAM.Enabled());
        EXPECT_EQ(f.RamIssues, 0);
        EXPECT_EQ(sounds, QStringList{"FIXED.wav"});
        // The completion animation sits in the panel with the verdict under it.
        EXPECT_FLOAT_EQ(f.SkAnimatedImageComplete->X(), 169.5f);
        EXPECT_FLOAT_EQ(f.Label6->Y(), 374.4f);
        clock.advance(3000);
        EXPECT_EQ(f.SkAnimatedImageComplete->currentFrame(), 180);
    }
    open(Section::Status);
    clock.advance(5000);
    // The repair took away the RAM tally alone: 14 - 1 = 13.
    EXPECT_EQ(verdict(), "We found 13 issues!");
}

TEST_F(Examinations, GamingRepairFixesOnceAndACutOffRunChangesNothing)
{
    auto& f = createWith(0, 0, 2); // gaming 5
    finishFirstStatus();
    // Cut off at its last step: no tally, no flag.
    open(Section::Gaming);
    // Ten ticks bring the last step text, and the repair takes effect only with the eleventh, at
    // 5500 ms. Leaving now is the latest moment at which a cut-off run must change nothing.
    clock.advance(5000);
    EXPECT_EQ(stepLine(), "Generating gaming report...");
    open(Section::RAM);
    EXPECT_FALSE(f.TimerGaming.Enabled());
    EXPECT_FALSE(f.GamingFixed);
    EXPECT_EQ(f.GamingIssues, 5);
    EXPECT_EQ(stepLine(), "Examining physical memory...");
    // The sections share one step counter, so opening RAM must set it back, or RAM would begin at
    // the step Gaming had reached.
    EXPECT_EQ(f.StepCounter, 0);

    const QStringList expected = {"Examining display drivers...", "Examining OpenGL issues...",
                                  "Examining DirectX issues...", "Examining Vulkan issues...",
                                  "Calculating FPS...", "Fixing problems...", "Increasing FPS...",
                                  "Optimizing gaming environment...", "Checking improvements...",
                                  "Generating gaming report..."};
    // Both runs go through the same ten texts. The first finds the tally of 5 and clears it; the
    // second finds it cleared, so only the verdict differs.
    for (const char* expectedVerdict : {"All gaming issues have been fixed", "No gaming issues found"}) {
        open(Section::Gaming);
        EXPECT_EQ(stepLine(), "Examining gaming issues...");
        EXPECT_EQ(textsOver(5000).values(), expected);
        clock.advance(500);
        EXPECT_EQ(verdict(), expectedVerdict);
        EXPECT_EQ(verdictColour(), 0xFF00FF00u);
        EXPECT_TRUE(f.GamingFixed);
        EXPECT_EQ(f.GamingIssues, 0);
        open(Section::RAM); // away and back for the next run
    }
    // RAM was never allowed to finish above: the total lost just the gaming tally.
    open(Section::Status);
    clock.advance(5000);
    // RAM 1, drives 5, registry 5 and gaming 0 make 11, where the total before the repair was 16.
    EXPECT_EQ(verdict(), "We found 11 issues!");
}

TEST_F(Examinations, AMissingGifLeavesThePreviousOnePlayingOrFrozen)
{
    auto& f = create();
    // Removed after the form is created but before the step at 2500 ms that asks for it, so the
    // step itself meets the missing file.
    QFile::remove(f.TempPath() + "PIE.gif");
    clock.advance(2500);
    EXPECT_TRUE(f.GifPlayer->fileName().endsWith("/STATUS.gif")) << "STATUS.gif goes on without PIE.gif";
    EXPECT_TRUE(f.GifPlayer->isPlaying());
    // Runs the first Status to its end at 5000 ms, so that the sections can be opened below.
    clock.advance(2500);

    QFile::remove(f.TempPath() + "STATUS.gif");
    open(Section::RAM);
    clock.advance(1000);
    open(Section::Status); // RAM cut off while DOUBLE.gif plays: it goes on playing under Status
    EXPECT_TRUE(f.GifPlayer->fileName().endsWith("/DOUBLE.gif"));
    EXPECT_TRUE(f.GifPlayer->isPlaying());
    EXPECT_TRUE(f.Image1->Visible());
    EXPECT_EQ(stepLine(), "Examining...");
    clock.advance(500);
    EXPECT_EQ(stepLine(), "Examining connected hard drives...");

    open(Section::RAM);
    clock.advance(3000); // RAM finished: its GIF stopped on the frame shown last
    // The picture is kept to be compared later: that the player is stopped does not by itself show
    // that the same frame still stands there.
    const QImage frozen = f.Image1->Bitmap();
    open(Section::Status);
    clock.advance(1000);
    // A missing GIF changes nothing about the player: one that was playing plays on, as above, and
    // one that had stopped stays stopped, with its last frame still shown.
    EXPECT_FALSE(f.GifPlayer->isPlaying());
    EXPECT_TRUE(f.Image1->Visible());
    EXPECT_EQ(f.Image1->Bitmap(), frozen);
}

// Anything but a regular file in place of a GIF counts as missing: a FIFO is neither waited on
// nor lets the frozen GIF start again.
TEST_F(Examinations, AFifoInPlaceOfAGifCountsAsMissing)
{
    auto& f = create();
    finishFirstStatus();
    open(Section::RAM);
    clock.advance(3000);
    const QImage frozen = f.Image1->Bitmap();
    const QString status = f.TempPath() + "STATUS.gif";
    ASSERT_TRUE(QFile::remove(status));
    // The old file had to go first, since mkfifo fails on a path that exists. Opening a FIFO for
    // reading normally waits for a writer, and none comes here, so a player that simply opened it
    // would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(status).constData(), 0600), 0);
    open(Section::Status);
    clock.advance(1000);
    EXPECT_TRUE(f.GifPlayer->fileName().endsWith("/DOUBLE.gif"));
    EXPECT_FALSE(f.GifPlayer->isPlaying());
    EXPECT_EQ(f.Image1->Bitmap(), frozen);
}

TEST_F(Examinations, ClickingTheOpenSectionChangesNothing)
{
    auto& f = create();
    finishFirstStatus();
    open(Section::RAM);
    clock.advance(1000);
    // The hover colour is set by hand as a marker: opening the section in earnest would put the
    // colour of the open entry in its place.
    entry(Section::RAM)->setFillColor(0xFF272D34); // the pointer is over it
    open(Section::RAM);
    // Two ticks have passed, so a restart would show as 0 here. The next tick must go on with the
    // third text and not with the first.
    EXPECT_EQ(f.StepCounter, 2);
    EXPECT_EQ(stepLine(), "Compressing buffer and swap...");
    EXPECT_EQ(entry(Section::RAM)->FillColor(), 0xFF272D34u);
    clock.advance(500);
    EXPECT_EQ(stepLine(), "Freeing up cache memory...");
}

TEST_F(Examinations, OpeningASectionStopsTheRunningOneAndSetsTheColours)
{
    auto& f = create();
    finishFirstStatus();
    open(Section::RAM);
    clock.advance(1000);
    open(Section::Gaming);
    EXPECT_FALSE(f.TimerRAM.Enabled());
    EXPECT_TRUE(f.TimerGaming.Enabled());
    EXPECT_EQ(f.StepCounter, 0);
    EXPECT_EQ(f.ActiveSection, "gaming");
    EXPECT_EQ(stepLine(), "Examining gaming issues...");
    for (Section other : {Section::Status, Section::RAM, Section::Registry, Section::Drives})
        EXPECT_EQ(entry(other)->FillColor(), 0xFF22282Du) << entry(other)->Name().toStdString();
    EXPECT_EQ(entry(Section::Gaming)->FillColor(), 0xFF2F373Fu);
    // One tick short of 500 ms the opening text still stands, and the last millisecond brings the
    // first step, so the interval is counted from the opening.
    clock.advance(499);
    EXPECT_EQ(stepLine(), "Examining gaming issues...");
    clock.advance(1);
    EXPECT_EQ(stepLine(), "Examining display drivers...");

    struct Open {
        Section section;
        const char* key;
        const char* text;
    };
    // No time passes between these openings, so the texts expected are those set by the opening
    // itself, before any tick.
    const Open opens[] = {{Section::Registry, "registry", "Examining registry structure..."},
                          {Section::Drives, "harddrives", "Examining drives..."},
                          {Section::Status, "status", "Examining..."}};
    for (const Open& o : opens) {
        open(o.section);
        EXPECT_EQ(f.ActiveSection, o.key);
        EXPECT_EQ(stepLine(), o.text);
        EXPECT_FALSE(f.TimerGaming.Enabled());
    }
}

TEST_F(Examinations, HoverColoursFollowThePointerAndTheOpenSection)
{
    auto& f = create();
    finishFirstStatus();
    // Status is open; the pointer moves over it, onto its picture, then down to RAM and out.
    const QPointF statusPicture(64, 32 + 40), statusFree(10, 32 + 90), ram(64, 32 + 150), panel(400, 300);
    f.mouseMoveAt(statusFree);
    EXPECT_EQ(entry(Section::Status)->FillColor(), 0xFF272D34u);
    f.mouseMoveAt(statusPicture);
    EXPECT_EQ(f.hovered(), entry(Section::Status)); // the picture takes no mouse events: no leave, no enter
    EXPECT_EQ(entry(Section::Status)->FillColor(), 0xFF272D34u);
    f.mouseMoveAt(ram);
    // What an entry goes back to when the pointer leaves depends on whether its section is open:
    // Status takes the colour of the open entry, while RAM below takes that of the closed ones.
    EXPECT_EQ(entry(Section::Status)->FillColor(), 0xFF2F373Fu);
    EXPECT_EQ(entry(Section::RAM)->FillColor(), 0xFF272D34u);
    f.mouseMoveAt(panel);
    EXPECT_EQ(entry(Section::RAM)->FillColor(), 0xFF22282Du);
    // A click through the window's own mouse routing opens RAM.
    f.mousePressAt(ram, Qt::LeftButton);
    f.mouseReleaseAt(ram, Qt::LeftButton);
    EXPECT_EQ(f.ActiveSection, "ram");
}

} // namespace
