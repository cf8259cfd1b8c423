// The title bar: dragging the window, maximise and restore by double-click or button, minimise,
// close, the buttons' pictures under the pointer, and the About box. The four buttons are also
// tab stops after the sections, and push buttons for screen readers.
#include "main/appform.h"

#include "toolkit/messagedialog.h"

namespace tidyglow {

void TAppForm::connectTitleBar()
{
    Rectangle3->OnMouseDown = [this](int) { Rectangle3MouseDown(); };
    Image2->OnMouseDown = [this](int) { Image2MouseDown(); };
    Rectangle3->OnDblClick = [this] { Rectangle3DblClick(); };
    Image2->OnDblClick = [this] { Image2DblClick(); };
    Rectangle5->OnClick = [this] { Rectangle5Click(); };
    Rectangle5->OnMouseEnter = [this] { Rectangle5MouseEnter(); };
    Rectangle5->OnMouseLeave = [this] { Rectangle5MouseLeave(); };
    Rectangle4->OnClick = [this] { Rectangle4Click(); };
    Rectangle4->OnMouseEnter = [this] { Rectangle4MouseEnter(); };
    Rectangle4->OnMouseLeave = [this] { Rectangle4MouseLeave(); };
    Rectangle6->OnClick = [this] { Rectangle6Click(); };
    Rectangle6->OnMouseEnter = [this] { Rectangle6MouseEnter(); };
    Rectangle6->OnMouseLeave = [this] { Rectangle6MouseLeave(); };
    Rectangle13->OnClick = [this] { Rectangle13Click(); };
    OnActivate = [this] { FormActivate(); };

    // Return, space and a screen reader's press run the same OnClick as the mouse.
    int order = kTitleBarTabOrder;
    const auto button = [this, &order](TRectangle* r, std::function<QString()> name) {
        r->setTabStop(true);
        r->setTabOrder(order++);
        accessibility().describe(r, {QAccessible::PushButton, std::move(name), {}});
    };
    button(Rectangle13, [] { return QStringLiteral("About"); });
    button(Rectangle4, [] { return QStringLiteral("Minimize"); });
    // Named after what a press does, which its picture says (as for the toggle itself).
    button(Rectangle5, [this] { return maximiseNext() ? QStringLiteral("Maximize") : QStringLiteral("Restore"); });
    button(Rectangle6, [] { return QStringLiteral("Close"); });
}

bool TAppForm::maximiseNext() const
{
    return Glyph2->ImageIndex() == 2 || Glyph2->ImageIndex() == 3;
}

// A press with any button on the bar, its title text or its icon moves the window.
void TAppForm::Rectangle3MouseDown() { StartWindowDrag(); }
void TAppForm::Image2MouseDown() { StartWindowDrag(); }

// A double-click toggles a little later, once, however many clicks arrive meanwhile.
void TAppForm::Rectangle3DblClick() { TimerMaximize.setEnabled(true); }
void TAppForm::Image2DblClick() { TimerMaximize.setEnabled(true); }

void TAppForm::TimerMaximizeTimer()
{
    TimerMaximize.setEnabled(false);
    // The button's picture, not the window state, says which way to go.
    if (maximiseNext()) {
        setWindowState(TWindowState::wsMaximized);
        Glyph2->setImageIndex(6);
    } else {
        setWindowState(TWindowState::wsNormal);
        Glyph2->setImageIndex(2);
    }
}

// The Maximise/Restore button toggles at once and leaves the rest picture showing.
void TAppForm::Rectangle5Click()
{
    if (TimerMaximize.OnTimer)
        TimerMaximize.OnTimer();
}

void TAppForm::Rectangle5MouseEnter() { Glyph2->setImageIndex(WindowState() == TWindowState::wsNormal ? 3 : 7); }
void TAppForm::Rectangle5MouseLeave() { Glyph2->setImageIndex(WindowState() == TWindowState::wsNormal ? 2 : 6); }
void TAppForm::Rectangle4Click() { setWindowState(TWindowState::wsMinimized); }
void TAppForm::Rectangle4MouseEnter() { Glyph1->setImageIndex(5); }
void TAppForm::Rectangle4MouseLeave() { Glyph1->setImageIndex(4); }
void TAppForm::Rectangle6Click() { Close(); }
void TAppForm::Rectangle6MouseEnter() { Glyph3->setImageIndex(1); }
void TAppForm::Rectangle6MouseLeave() { Glyph3->setImageIndex(0); }

QString TAppForm::aboutText() const
{
    return AppTitle + QLatin1Char(' ') + AppVersion + QStringLiteral("\r\r") + QStringLiteral(TIDYGLOW_MAKER_WEBSITE);
}

void TAppForm::Rectangle13Click()
{
    if (m_services.showMessage)
        m_services.showMessage({aboutText(), TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK}, this);
}

// Each activation, the first showing and a restore from the taskbar included, puts the
// Maximise/Restore picture in line with the window state.
void TAppForm::FormActivate() { Glyph2->setImageIndex(WindowState() == TWindowState::wsNormal ? 2 : 6); }

} // namespace tidyglow
