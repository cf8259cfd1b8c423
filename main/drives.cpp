// The Drives repair: three lines over 1.5 s, folder entry 3 for a whole half second, "bad
// sectors" at 2.5 s, then from 2510 ms the collected folder paths flash by every 10 ms from
// entry 5 (the step counter is the list index) up to entry 999, then the verdict. With three
// folders or fewer the verdict comes at 2 s. Only its first finished run fixes anything.
#include "main/appform.h"

#include "main/design.h"

namespace tidyglow {

using namespace design;

void TAppForm::TimerDrivesTimer()
{
    static const char* const kTexts[] = {
        "Examining connected drives...", // 500 ms
        "Examining logical drives...",   // 1000 ms
        "Examining integrity...",        // 1500 ms
    };
    if (StepCounter < 3) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        ++StepCounter;
        return;
    }
    if (StepCounter == 4) { // 2500 ms, and the list phase begins
        Label5->setText(QStringLiteral("Examining bad sectors..."));
        TimerDrives.setInterval(kListInterval);
        ++StepCounter;
        return;
    }
    // Step 3 (2000 ms) and every step from 5 on show a folder path.
    if (showListEntry(Klasorler, QStringLiteral("Examining directory ")))
        return;
    TimerDrives.setEnabled(false);
    ShowRepairResult(TimerDrives, settleRepair(DrivesFixed, DriveIssues, "All drive issues have been fixed",
                                               "No drive issues found"));
}

} // namespace tidyglow
