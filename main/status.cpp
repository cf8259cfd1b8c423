// The Status examination: five lines over 2.5 s under the magnifying glass, then the report
// under a pie chart, and at 5 s the sidebar appears and the verdict counts the issues left.
#include "main/appform.h"

#include "main/design.h"

namespace tidyglow {

using namespace design;

void TAppForm::TimerStatusTimer()
{
    static const char* const kTexts[] = {
        "Examining connected hard drives...", // 500 ms
        "Examining registry entries...",      // 1000 ms
        "Examining gaming performance...",    // 1500 ms
        "Calculating results...",             // 2000 ms
    };
    if (StepCounter < 9) {
        // 2500 ms to 4500 ms: the report, and from its first step the pie chart.
        Label5->setText(StepCounter < 4 ? QString::fromLatin1(kTexts[StepCounter])
                                        : QStringLiteral("Generating status report..."));
        if (StepCounter == 4)
            GifAc(m_tempPath + QStringLiteral("PIE.gif"));
        ++StepCounter;
        return;
    }

    // 5000 ms: the verdict, centred in the panel beside the sidebar shown from now on.
    TimerStatus.setEnabled(false);
    GifPlayer->stop();
    Image1->setVisible(false);
    Label5->setText(QString());
    StepCounter = 0;
    Rectangle2->setVisible(true);
    Resize(); // the window's resize: the layout pass, then FormResize
    const std::int32_t IssueTotal = RamIssues + DriveIssues + RegistryIssues + GamingIssues;
    const bool found = IssueTotal != 0;
    Label6->setVisible(true);
    Label6->setFontColor(found ? kYellow : kGreen);
    if (!found)
        Label6->setText(QStringLiteral("No issues found! You can close the program with peace of mind, for now."));
    else if (IssueTotal == 1)
        Label6->setText(QStringLiteral("We found 1 issue!"));
    else
        Label6->setText(QStringLiteral("We found %1 issues!").arg(IssueTotal));
    placeVerdict(*SkAnimatedImageGauge);
    // Each threshold passed moves the needle further; the last one passed wins. With no issues
    // the gauge rests at its first frame.
    double stop = 0;
    for (const auto& [above, progress] : {std::pair{0, 0.15}, {5, 0.2}, {10, 0.25}, {15, 0.3}, {20, 0.4}})
        if (IssueTotal > above)
            stop = progress;
    SkAnimatedImageGauge->setStopProgress(stop);
    SkAnimatedImageGauge->setVisible(true);
    SkAnimatedImageGauge->Start();
    SesCal(found ? QStringLiteral("FOUND.wav") : QStringLiteral("COMPLETE.wav"));
}

} // namespace tidyglow
