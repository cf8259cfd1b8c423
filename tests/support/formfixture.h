#pragma once
// A main window on a manual clock, writing its media into a private folder of the test, with
// sounds recorded instead of played and the tallies' random draws chosen by the test. Its
// helpers speak as the user does: open a section, read the step line and the verdict, wait for
// the verdict.
#include "main/appform.h"
#include "toolkit/manualclock.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace fixtures {

// The sidebar's entries, top to bottom.
enum class Section { Status, RAM, Registry, Drives, Gaming };

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    }

    // Creates the window; draws come from `draws` (each the value Random(n) returns).
    tidyglow::TAppForm& create(std::deque<int> draws = {0, 0, 0})
    {
        randomDraws = std::move(draws);
        tidyglow::AppFormServices services;
        services.playSound = [this](const QString& path) { sounds << path.section(QLatin1Char('/'), -1); };
        services.startCollectors = [this](tidyglow::ListHandOver folders, tidyglow::ListHandOver keys) {
            ++collectorStarts;
            folderHandOver = std::move(folders);
            keyHandOver = std::move(keys);
        };
        services.random = [this](int n) {
            const int v = randomDraws.empty() ? 0 : randomDraws.front();
            if (!randomDraws.empty())
                randomDraws.pop_front();
            return v % n;
        };
        form = std::make_unique<tidyglow::TAppForm>(clock, services);
        return *form;
    }

    // The user clicks a section's entry in the sidebar.
    void open(Section section) { (form.get()->*kEntries[static_cast<int>(section)].click)(); }
    toolkit::TRectangle* entry(Section section) const { return form.get()->*kEntries[static_cast<int>(section)].entry; }
    toolkit::TTimer& timerOf(Section section) const { return form.get()->*kEntries[static_cast<int>(section)].timer; }

    // The line under the GIF, and whether it shows.
    QString stepLine() const { return form->Label5->Text(); }
    bool stepLineShown() const { return form->Label5->Visible(); }
    // The verdict line, empty while it is hidden.
    QString verdict() const { return form->Label6->Visible() ? form->Label6->Text() : QString(); }
    QRgb verdictColour() const { return form->Label6->FontColor(); }

    bool sidebarShown() const { return form->Rectangle2->Visible(); }

    // The first Status examination reaches its verdict and opens the sidebar.
    void finishFirstStatus() { clock.advance(5000); }

    // Lets the running examination go on, tick by tick, until its verdict shows; returns how long
    // that took. `eachTick` runs after every tick but the one that shows the verdict.
    std::int64_t runUntilVerdict(const std::function<void()>& eachTick = {}, std::int64_t limit = 20000)
    {
        const std::int64_t start = clock.now();
        while (verdict().isEmpty() && clock.now() - start < limit) {
            const toolkit::TTimer* running = runningTimer();
            if (!running)
                break;
            clock.advance(running->Interval());
            if (eachTick && verdict().isEmpty())
                eachTick();
        }
        return clock.now() - start;
    }

    // The examination timer that is running, if any.
    const toolkit::TTimer* runningTimer() const
    {
        for (const Entry& e : kEntries)
            if ((form.get()->*e.timer).Enabled())
                return &(form.get()->*e.timer);
        return nullptr;
    }

    QTemporaryDir runtimeDir;
    toolkit::ManualClock clock;
    QStringList sounds;
    int collectorStarts = 0;
    // What the window gave the collectors to hand their lists over with.
    tidyglow::ListHandOver folderHandOver;
    tidyglow::ListHandOver keyHandOver;
    std::deque<int> randomDraws;
    std::unique_ptr<tidyglow::TAppForm> form;

private:
    struct Entry {
        void (tidyglow::TAppForm::*click)();
        toolkit::TRectangle* tidyglow::TAppForm::*entry;
        toolkit::TTimer tidyglow::TAppForm::*timer;
    };
    static constexpr Entry kEntries[] = {
        {&tidyglow::TAppForm::Rectangle9Click, &tidyglow::TAppForm::Rectangle9, &tidyglow::TAppForm::TimerStatus},
        {&tidyglow::TAppForm::Rectangle14Click, &tidyglow::TAppForm::Rectangle14, &tidyglow::TAppForm::TimerRAM},
        {&tidyglow::TAppForm::Rectangle11Click, &tidyglow::TAppForm::Rectangle11, &tidyglow::TAppForm::TimerRegistry},
        {&tidyglow::TAppForm::Rectangle10Click, &tidyglow::TAppForm::Rectangle10, &tidyglow::TAppForm::TimerDrives},
        {&tidyglow::TAppForm::Rectangle12Click, &tidyglow::TAppForm::Rectangle12, &tidyglow::TAppForm::TimerGaming},
    };
};

} // namespace fixtures
