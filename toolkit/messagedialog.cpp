#include "toolkit/messagedialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace toolkit {

namespace {

// Bare carriage returns are line breaks for the reader; the message itself keeps them.
QString displayText(QString message)
{
    return message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Window managers draw a box's title in a larger bold face of their own, beside an icon and
// three or four buttons; a box sized only by a short message would show its title cut off.
// The box is kept at least as wide as such a title bar needs.
void keepTitleWhole(QMessageBox& box, const QString& title)
{
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const QFontMetrics metrics(font);
    const int needed = metrics.horizontalAdvance(title) + 6 * metrics.height() + 32;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// A modal box with one OK button, which is also the default.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message)
{
    QMessageBox box(parent);
    box.setIcon(icon);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message));
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    keepTitleWhole(box, title);
    box.exec();
}

} // namespace

void TDialogService::MessageDialog(const QString& message, TMsgDlgType type, TMsgDlgBtn defaultButton,
                                   QWidget* parent)
{
    (void)defaultButton; // the one button, OK, is the default
    switch (type) {
    case TMsgDlgType::mtWarning:
        return showBox(parent, QMessageBox::Warning, QStringLiteral("Warning"), message);
    case TMsgDlgType::mtError:
        return showBox(parent, QMessageBox::Critical, QStringLiteral("Error"), message);
    case TMsgDlgType::mtInformation:
        return showBox(parent, QMessageBox::Information, QStringLiteral("Information"), message);
    case TMsgDlgType::mtConfirmation:
        return showBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), message);
    case TMsgDlgType::mtCustom:
        return showBox(parent, QMessageBox::NoIcon, QApplication::applicationDisplayName(), message);
    }
}

void showApplicationError(const QString& message)
{
    showBox(nullptr, QMessageBox::Critical, QStringLiteral("Application Error"), message);
}

} // namespace toolkit
