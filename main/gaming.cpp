// The Gaming repair: ten lines over 5 s, then at 5.5 s its verdict. Only its first finished run
// fixes anything.
#include "main/appform.h"

namespace tidyglow {

void TAppForm::TimerGamingTimer()
{
    static const char* const kTexts[] = {
        "Examining display drivers...",     // 500 ms
        "Examining OpenGL issues...",       // 1000 ms
        "Examining DirectX issues...",      // 1500 ms
        "Examining Vulkan issues...",       // 2000 ms
        "Calculating FPS...",               // 2500 ms
        "Fixing problems...",               // 3000 ms
        "Increasing FPS...",                // 3500 ms
        "Optimizing gaming environment...", // 4000 ms
        "Checking improvements...",         // 4500 ms
        "Generating gaming report...",      // 5000 ms
    };
    if (StepCounter < 10) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        ++StepCounter;
        return;
    }
    // 5500 ms
    TimerGaming.setEnabled(false);
    ShowRepairResult(TimerGaming, settleRepair(GamingFixed, GamingIssues, "All gaming issues have been fixed",
                                               "No gaming issues found"));
}

} // namespace tidyglow
