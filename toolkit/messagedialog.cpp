#include "toolkit/messagedialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace

void TDialogService::MessageDialog(const QString& message, TMsgDlgType type, TMsgDlgBtn defaultButton,
                                   QWidget* parent)
{
    if (interceptor()) {
        interceptor()({message, type, defaultButton});
        return;
    }
    QMessageBox box(parent);
    switch (type) {
    case TMsgDlgType::mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
        break;
    case TMsgDlgType::mtError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Error"));
        break;
    case TMsgDlgType::mtInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case TMsgDlgType::mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        break;
    case TMsgDlgType::mtCustom:
        box.setWindowTitle(QApplication::applicationDisplayName());
        break;
    }
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message));
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.exec();
}

void showApplicationError(const QString& message)
{
    if (TDialogService::interceptor()) {
        TDialogService::interceptor()({message, TMsgDlgType::mtError, TMsgDlgBtn::mbOK});
        return;
    }
    QMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Application Error"));
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message));
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    box.exec();
}

} // namespace toolkit
