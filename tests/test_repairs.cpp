// The Registry and Drives repairs with their list phase, the hand-over of the collectors' lists,
// and the way to the all-clear line, on the manual clock.
#include "support/formfixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using fixtures::FormFixture;
using fixtures::Section;
using namespace toolkit;

namespace {

// Each text ends in its own index, so a step line tells which entry of the list was picked:
// numbered("key ", 3) gives "key 0", "key 1" and "key 2".
TStringList numbered(const char* stem, int count)
{
    TStringList list;
    for (int i = 0; i < count; ++i)
        list.append(stem + std::to_string(i));
    return list;
}

class Repairs : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        create();
        clock.advance(5000); // the first Status verdict opens the sidebar
    }
    struct Run {
        QStringList shown; // the step line when the section opens and after every tick
        std::int64_t verdictAt = -1; // ms after opening
        QString verdict;
        QList<int> intervals; // the timer's interval after each tick
    };
    // Opens the section and plays it to its verdict. The callback adds nothing for the tick that
    // brings the verdict, so `shown` holds the opening line plus one line per earlier tick, and
    // `intervals` is one shorter. The section must not be open already, or opening it would not
    // start a new run; away() sees to that between two runs of the same one.
    Run run(Section section)
    {
        open(section);
        Run r;
        r.shown << stepLine();
        r.verdictAt = runUntilVerdict([&] {
            r.shown << stepLine();
            r.intervals << timerOf(section).Interval();
        });
        r.verdict = verdict();
        return r;
    }
    // Opens another section, so the next run starts afresh.
    void away() { open(Section::RAM); }
};

TEST_F(Repairs, RegistryShowsEntriesFromSixAtTenMillisecondsUpToIndex999)
{
    struct Case {
        int count;
        std::int64_t verdictAt;
        int firstEntry, lastEntry; // -1: none shown
    };
    // The six ticks from 500 to 3000 ms bring the last fixed line, and the list phase follows at
    // 10 ms a tick. With 7 keys, entry 6 shows at 3010 and the verdict comes at 3020. With 1200,
    // entries 6 to 999 are 994 ticks, the last at 12940, and the verdict comes at 12950. Up to 6
    // keys there is no entry 6, so the tick at 3010 is already the verdict.
    const Case cases[] = {{0, 3010, -1, -1}, {3, 3010, -1, -1}, {6, 3010, -1, -1},
                          {7, 3020, 6, 6},   {1200, 12950, 6, 999}};
    const QStringList fixed = {"Examining registry structure...", "Examining registry integrity...",
                               "Examining HKEY_CLASSES_ROOT...", "Examining HKEY_CURRENT_USER...",
                               "Examining HKEY_LOCAL_MACHINE...", "Examining HKEY_USERS...",
                               "Examining HKEY_CURRENT_CONFIG..."};
    for (const Case& c : cases) {
        form->RegAnahtarlar = numbered("key ", c.count);
        const Run r = run(Section::Registry);
        EXPECT_EQ(r.shown.mid(0, 7), fixed) << c.count;
        EXPECT_EQ(r.verdictAt, c.verdictAt) << c.count;
        QStringList entries;
        // The test on firstEntry keeps the -1 cases from entering the loop, which would otherwise
        // run once with i at -1.
        for (int i = c.firstEntry; c.firstEntry >= 0 && i <= c.lastEntry; ++i)
            entries << QString("Examining key key %1").arg(i);
        EXPECT_EQ(r.shown.mid(7), entries) << c.count;
        // The ticks at 500 to 2500 ms leave the interval alone. The sixth, at 3000, is left out of
        // this check because the list phase's short interval begins there.
        EXPECT_EQ(r.intervals.mid(0, 5), QList<int>(5, 500));
        EXPECT_EQ(form->TimerRegistry.Interval(), 500) << "the finish sets the interval back";
        away();
    }
}

TEST_F(Repairs, DrivesShowEntryThreeForAWholeTickThenFromFive)
{
    struct Case {
        int count;
        std::int64_t verdictAt;
        QStringList after; // what follows "Examining integrity..."
    };
    const QString d = "Examining directory dir ";
    // The tick at 2000 ms looks for entry 3 and gives the verdict if the list is too short.
    // Otherwise entry 3 stays for 500 ms, the bad sectors line follows at 2500, and the next tick
    // comes 10 ms later: entry 5 if there is one, else the verdict at 2510.
    const Case cases[] = {
        {0, 2000, {}},
        {3, 2000, {}},
        {4, 2510, {d + "3", "Examining bad sectors..."}},
        {5, 2510, {d + "3", "Examining bad sectors..."}},
        {6, 2520, {d + "3", "Examining bad sectors...", d + "5"}},
    };
    for (const Case& c : cases) {
        form->Klasorler = numbered("dir ", c.count);
        const Run r = run(Section::Drives);
        EXPECT_EQ(r.shown.mid(0, 4), (QStringList{"Examining drives...", "Examining connected drives...",
                                                  "Examining logical drives...", "Examining integrity..."}))
            << c.count;
        EXPECT_EQ(r.shown.mid(4), c.after) << c.count;
        EXPECT_EQ(r.verdictAt, c.verdictAt) << c.count;
        away();
    }
    form->Klasorler = numbered("dir ", 1200);
    const Run r = run(Section::Drives);
    EXPECT_EQ(r.verdictAt, 12460);
    // Four opening lines, entry 3, the bad sectors line, then entries 5 to 999. The last of these
    // shows at 2510 + 994 * 10 = 12450 ms, one tick before the verdict.
    EXPECT_EQ(r.shown.size(), 4 + 1 + 1 + 995);
    EXPECT_EQ(r.shown.back(), d + "999");
    // The list compares whole strings, so "dir 40" and its like do not count as a match for "dir
    // 4".
    EXPECT_FALSE(r.shown.contains(d + "4"));
    EXPECT_FALSE(r.shown.contains(d + "1000"));
}

TEST_F(Repairs, FirstFinishFixesLaterOnesFindNothingAndAllFourLeadToTheAllClearLine)
{
    EXPECT_EQ(run(Section::Registry).verdict,
              "All registry issues have been fixed");
    EXPECT_TRUE(form->RegistryFixed);
    EXPECT_EQ(form->RegistryIssues, 0);
    EXPECT_EQ(sounds.back(), "FIXED.wav");
    away();
    EXPECT_EQ(run(Section::Registry).verdict, "No registry issues found");
    // Coming from another section needs no away(). The RAM runs that away() starts are cut off by
    // the next opening, so RAM still counts as an issue in the Status run further down.
    EXPECT_EQ(run(Section::Drives).verdict, "All drive issues have been fixed");
    EXPECT_TRUE(form->DrivesFixed);
    EXPECT_EQ(form->DriveIssues, 0);
    away();
    EXPECT_EQ(run(Section::Drives).verdict, "No drive issues found");
    EXPECT_EQ(run(Section::Gaming).verdict, "All gaming issues have been fixed");
    // Registry, Drives and Gaming done: one RAM issue left.
    EXPECT_EQ(run(Section::Status).verdict, "We found 1 issue!");
    EXPECT_DOUBLE_EQ(form->SkAnimatedImageGauge->StopProgress(), 0.15);
    EXPECT_EQ(run(Section::RAM).verdict, "Unused RAM has been cleared");
    // Emptied so that the exact comparison below sees the sounds of the last Status run alone.
    sounds.clear();
    EXPECT_EQ(run(Section::Status).verdict,
              "No issues found! You can close the program with peace of mind, for now.");
    EXPECT_EQ(sounds, QStringList{"COMPLETE.wav"});
}

TEST_F(Repairs, ACutOffRunChangesNothingAndTheNextStartsWithHalfSecondSteps)
{
    form->RegAnahtarlar = numbered("key ", 50);
    open(Section::Registry);
    clock.advance(3100); // in the list phase, 10 ms ticks
    EXPECT_EQ(form->TimerRegistry.Interval(), 10);
    away();
    // The interval goes back as soon as the section is left, not at the next start; a leftover 10
    // ms would rush the fixed steps of the next run.
    EXPECT_EQ(form->TimerRegistry.Interval(), 500);
    EXPECT_FALSE(form->RegistryFixed);
    EXPECT_GT(form->RegistryIssues, 0);
    const Run r = run(Section::Registry);
    EXPECT_EQ(r.verdict, "All registry issues have been fixed");
    // Entries 6 to 49 take the 44 ticks from 3010 to 3440 ms, and the verdict follows at 3450. The
    // cut-off run leaves no head start.
    EXPECT_EQ(r.verdictAt, 3000 + 10 * (50 - 5));
}

TEST_F(Repairs, AListThatArrivesDuringARunIsUsedFromTheNextTick)
{
    clock.advance(1); // TimerStart has ticked: the collectors were given their hand-overs
    ASSERT_TRUE(folderHandOver);
    open(Section::Drives);
    // Three ticks have passed and the list is still empty. The next one, at 2000 ms, is the first
    // that looks for an entry.
    clock.advance(1500);
    EXPECT_EQ(form->Klasorler.count(), 0u);
    // The collector's thread hands its list over; it reaches the window through the event loop.
    std::thread([handOver = folderHandOver] { handOver(numbered("dir ", 8)); }).join();
    // The thread has been joined, so the hand-over call has returned by now; the list is waiting
    // as a queued event.
    EXPECT_EQ(form->Klasorler.count(), 0u) << "nothing changes until the event loop delivers it";
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Klasorler.count(), 8u);
    clock.advance(500);
    // With the list still empty this same tick would have given the verdict instead.
    EXPECT_EQ(stepLine(), "Examining directory dir 3");
}

TEST_F(Repairs, NothingIsDeliveredOnceTheWindowCloses)
{
    clock.advance(1);
    ASSERT_TRUE(keyHandOver);
    // Queued while the window is open but not yet delivered: closing has to drop a list already on
    // its way, as well as refuse the one handed over afterwards.
    keyHandOver(numbered("key ", 3));
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->RegAnahtarlar.count(), 0u);
    keyHandOver(numbered("key ", 4));
    form.reset(); // a collector that finishes after the window is gone finds the door shut
    // The fixture's copy of the hand-over outlives the form. No expectation follows: the test is
    // that neither this call nor the event loop after it touches the destroyed window.
    keyHandOver(numbered("key ", 5));
    QCoreApplication::processEvents();
}

} // namespace
