#pragma once
// A main window on a manual clock, writing its media into a private folder of the test, with
// sounds recorded instead of played and the tallies' random draws chosen by the test.
#include "main/appform.h"
#include "toolkit/manualclock.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace fixtures {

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

    QTemporaryDir runtimeDir;
    toolkit::ManualClock clock;
    QStringList sounds;
    int collectorStarts = 0;
    // What the window gave the collectors to hand their lists over with.
    tidyglow::ListHandOver folderHandOver;
    tidyglow::ListHandOver keyHandOver;
    std::deque<int> randomDraws;
    std::unique_ptr<tidyglow::TAppForm> form;
};

} // namespace fixtures
