#include "toolkit/messagedialog.h"

#include <QApplication>
#include <QMessageBox>

namespace toolkit {

std::function<void(const TDialogService::Request&)>& TDialogService::interceptor()
{
    static std::function<void(const Request&)> f;
    return f;
}

namespace {

// Bare carriage returns are line breaks for the reader; the message itself keeps them.
QString displayText(QString message)
{
    return message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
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
    box.exec();
}

} // namespace

void TDialogService::MessageDialog(const QString& message, TMsgDlgType type, TMsgDlgBtn defaultButton,
                                   QWidget* parent)
{
    if (interceptor()) {
        interceptor()({message, type, defaultButton});
        return;
    }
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
    if (TDialogService::interceptor()) {
        TDialogService::interceptor()({message, TMsgDlgType::mtError, TMsgDlgBtn::mbOK});
        return;
    }
    showBox(nullptr, QMessageBox::Critical, QStringLiteral("Application Error"), message);
}

} // namespace toolkit
