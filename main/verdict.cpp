// What the repairs share: the list phase that flashes names, the repair flags and the green
// verdict under the completion animation.
#include "main/appform.h"

#include "main/design.h"

namespace tidyglow {

using namespace design;

bool TAppForm::showListEntry(const TStringList& list, const QString& prefix)
{
    // The count is read afresh at every tick: a collector may deliver during the run.
    const auto n = static_cast<std::size_t>(StepCounter);
    if (StepCounter >= 0 && n < list.count() && StepCounter < 1000) {
        // Names are shown as the system gives them; bytes that are not UTF-8 are replaced for
        // display only.
        Label5->setText(prefix + QString::fromUtf8(list[n].data(), static_cast<qsizetype>(list[n].size())));
        ++StepCounter;
        return true;
    }
    return false;
}

QString TAppForm::settleRepair(bool& fixed, std::int32_t& tally, const char* firstVerdict, const char* laterVerdict)
{
    if (fixed)
        return QString::fromLatin1(laterVerdict);
    fixed = true;
    tally = 0;
    return QString::fromLatin1(firstVerdict);
}

void TAppForm::placeVerdict(TSkAnimatedImage& animation)
{
    animation.setX((Rectangle1->Width() - animation.Width()) / 2);
    animation.setY((Rectangle1->Height() - animation.Height()) / 2.5f);
    Label6->setY(animation.Y() + animation.Height() + 16);
    Label6->setX(animation.X() - 50);
}

// The green verdict with the check mark and the "fixed" sound; the step line and the GIF go.
void TAppForm::ShowRepairResult(TTimer& timer, const QString& verdict)
{
    Label6->setText(verdict);
    Label5->setText(QString());
    Label5->setVisible(false);
    Label6->setVisible(true);
    Label6->setFontColor(kGreen);
    placeVerdict(*SkAnimatedImageComplete);
    SkAnimatedImageComplete->setVisible(true);
    SkAnimatedImageComplete->Start();
    StepCounter = 0;
    timer.setInterval(kStepInterval);
    GifPlayer->stop();
    Image1->setVisible(false);
    SesCal(QStringLiteral("FIXED.wav"));
}

} // namespace tidyglow
