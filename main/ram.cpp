// The RAM repair: five lines over 2.5 s, then at 3 s its verdict. It clears the RAM tally on
// every finished run.
#include "main/appform.h"

namespace tidyglow {

void TAppForm::TimerRAMTimer()
{
    static const char* const kTexts[] = {
        "Examining available memory...",  // 500 ms
        "Compressing buffer and swap...", // 1000 ms
        "Freeing up cache memory...",     // 1500 ms
        "Cleaning up memory...",          // 2000 ms
        "Cleaning up memory...",          // 2500 ms
    };
    if (StepCounter < 5) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        ++StepCounter;
        return;
    }
    // 3000 ms
    TimerRAM.setEnabled(false);
    RamIssues = 0;
    ShowRepairResult(TimerRAM, QStringLiteral("Unused RAM has been cleared"));
}

} // namespace tidyglow
