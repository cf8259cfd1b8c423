#pragma once
#include <QString>

class QWidget;

namespace toolkit {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbOK };

// A modal message box. The caption and icon follow the dialog type.
class TDialogService {
public:
    struct Request {
        QString message;
        TMsgDlgType type;
        TMsgDlgBtn defaultButton;
    };
    // Shows `message` with a single OK button and waits until it is dismissed.
    static void MessageDialog(const QString& message, TMsgDlgType type, TMsgDlgBtn defaultButton,
                              QWidget* parent = nullptr);
    static void MessageDialog(const Request& request, QWidget* parent = nullptr)
    {
        MessageDialog(request.message, request.type, request.defaultButton, parent);
    }
};

// The box a failed start-up ends with, titled "Application Error".
void showApplicationError(const QString& message);

} // namespace toolkit
