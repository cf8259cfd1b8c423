#pragma once
// A main window on a manual clock, writing its media into a private folder of the test, with
// sounds recorded instead of played and the tallies' random draws chosen by the test. Its
// helpers speak as the user does: open a section, read the step line and the verdict, wait for
// the verdict, press a key, ask what has the focus, find what a screen reader calls by a name.
#include "main/appform.h"
#include "toolkit/manualclock.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace fixtures {

// The sidebar's entries, top to bottom, as the window's own table of sections names them.
using Section = tidyglow::TAppForm::SectionId;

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
        form = makeForm(std::move(draws));
        return *form;
    }

    // Another window on the same clock and services, for side-by-side comparisons.
    std::unique_ptr<tidyglow::TAppForm> makeForm(std::deque<int> draws = {0, 0, 0})
    {
        randomDraws = std::move(draws);
        tidyglow::AppFormServices services;
        services.playSound = [this](const QString& path) { sounds << path.section(QLatin1Char('/'), -1); };
        services.showMessage = [this](const toolkit::TDialogService::Request& request, QWidget*) {
            messages.push_back(request);
        };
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
        return std::make_unique<tidyglow::TAppForm>(clock, services);
    }

    // The user clicks a section's entry in the sidebar.
    void open(Section section) { std::invoke(row(section).click, *form); }
    toolkit::TRectangle* entry(Section section) const { return form.get()->*row(section).rectangle; }
    toolkit::TTimer& timerOf(Section section) const { return form.get()->*row(section).timer; }

    // The line under the GIF, and whether it shows.
    QString stepLine() const { return form->Label5->Text(); }
    bool stepLineShown() const { return form->Label5->Visible(); }
    // The verdict line, empty while it is hidden.
    QString verdict() const { return form->Label6->Visible() ? form->Label6->Text() : QString(); }
    QRgb verdictColour() const { return form->Label6->FontColor(); }

    bool sidebarShown() const { return form->Rectangle2->Visible(); }

    // The middle of a section's entry in the window, for the mouse.
    QPointF centreOf(Section section) const
    {
        const toolkit::TRectangle* r = entry(section);
        return r->absolutePosition() + QPointF(r->Width() / 2, r->Height() / 2);
    }
    // The user clicks with the mouse at a place in the window.
    static void clickAt(toolkit::TForm& window, QPointF at)
    {
        window.mousePressAt(at, Qt::LeftButton);
        window.mouseReleaseAt(at, Qt::LeftButton);
    }

    // The user presses a key (held down: `autoRepeat`); Shift+Tab comes as Backtab with Shift,
    // as the window system sends it.
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(form.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(form.get(), &release);
    }
    void pressShiftTab() { pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }

    // What a screen reader names the control with the keyboard focus; empty without focus.
    QString focused() const
    {
        const toolkit::TControl* control = form->focus().focused();
        QAccessibleInterface* item = control ? form->accessibility().interfaceOf(control) : nullptr;
        return item ? item->text(QAccessible::Name) : QString();
    }

    // The first item of the window's accessible tree with this name (depth first), or null.
    QAccessibleInterface* readerItem(const QString& name) const
    {
        return findNamed(QAccessible::queryAccessibleInterface(form.get()), name);
    }
    static QAccessibleInterface* findNamed(QAccessibleInterface* item, const QString& name)
    {
        for (int i = 0; item && i < item->childCount(); ++i) {
            QAccessibleInterface* child = item->child(i);
            if (child->text(QAccessible::Name) == name)
                return child;
            if (QAccessibleInterface* found = findNamed(child, name))
                return found;
        }
        return nullptr;
    }
    // A screen reader presses an item; the press is carried out once the event loop turns.
    static void readerPress(QAccessibleInterface* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->actionInterface(), nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    static void letEventsRun() { QCoreApplication::processEvents(); }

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
        for (const auto& section : tidyglow::TAppForm::kSections)
            if ((form.get()->*section.timer).Enabled())
                return &(form.get()->*section.timer);
        return nullptr;
    }

    QTemporaryDir runtimeDir;
    toolkit::ManualClock clock;
    QStringList sounds;
    // The message boxes the window asked to show, in order; none is shown.
    std::vector<toolkit::TDialogService::Request> messages;
    int collectorStarts = 0;
    // What the window gave the collectors to hand their lists over with.
    tidyglow::ListHandOver folderHandOver;
    tidyglow::ListHandOver keyHandOver;
    std::deque<int> randomDraws;
    std::unique_ptr<tidyglow::TAppForm> form;

private:
    static const tidyglow::TAppForm::Section& row(Section section) { return tidyglow::TAppForm::section(section); }
};

} // namespace fixtures
