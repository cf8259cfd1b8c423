// The Registry repair: six lines over 3 s, then from 3010 ms the collected key names flash by
// every 10 ms, from entry 6 (the step counter is the list index) up to entry 999, then the
// verdict. Only its first finished run fixes anything.
#include "main/appform.h"

#include "main/design.h"

namespace tidyglow {

using namespace design;

void TAppForm::TimerRegistryTimer()
{
    static const char* const kTexts[] = {
        "Examining registry integrity...",   // 500 ms
        "Examining HKEY_CLASSES_ROOT...",    // 1000 ms
        "Examining HKEY_CURRENT_USER...",    // 1500 ms
        "Examining HKEY_LOCAL_MACHINE...",   // 2000 ms
        "Examining HKEY_USERS...",           // 2500 ms
        "Examining HKEY_CURRENT_CONFIG...",  // 3000 ms, and the list phase begins
    };
    if (StepCounter < 6) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        if (StepCounter == 5)
            TimerRegistry.setInterval(kListInterval);
        ++StepCounter;
        return;
    }
    if (showListEntry(RegAnahtarlar, QStringLiteral("Examining key ")))
        return;
    TimerRegistry.setEnabled(false);
    ShowRepairResult(TimerRegistry, settleRepair(RegistryFixed, RegistryIssues, "All registry issues have been fixed",
                                                 "No registry issues found"));
}

} // namespace tidyglow
