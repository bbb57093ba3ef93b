// Push buttons: a click, by the user or by BM_CLICK, tells the owner with
// WM_COMMAND (button id); a BS_HELP button sends WM_HELP instead.
#include <QPushButton>

#include "platform/controls.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

class PushButtonWidget : public ControlWidget {
public:
    PushButtonWidget(HWND hwnd, QWidget* dialog, ULONG style)
        : ControlWidget(hwnd, dialog), button_(new QPushButton(this))
    {
        // Enter belongs to the dialog procedure, not to Qt's default button.
        button_->setAutoDefault(false);
        button_->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        Hold(button_);
        QObject::connect(button_, &QPushButton::clicked, [this] { Press(true); });
    }

    void SetText(const std::string& cp932) override
    {
        ControlWidget::SetText(cp932);
        button_->setText(MnemonicText(cp932));
    }

    QWidget* FocusTarget() override { return button_; }

    void Press(bool byUser) const
    {
        const ULONG msg = (Style() & BS_HELP) ? WM_HELP : WM_COMMAND;
        Notify(msg, MPFROMSHORT(static_cast<USHORT>(Id())), MPFROM2SHORT(CMDSRC_PUSHBUTTON, byUser),
               byUser);
    }

private:
    QPushButton* button_;
};

}  // namespace

ControlWidget* MakePushButton(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    if ((control.style & BS_PRIMARYSTYLES) != BS_PUSHBUTTON) {
        return MakeCheckButton(hwnd, dialog, control);
    }
    return new PushButtonWidget(hwnd, dialog, control.style);
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (IsCheckButton(hwnd)) {
        return CheckButtonMessage(hwnd, msg, mp1, mp2);
    }
    auto* button = dynamic_cast<PushButtonWidget*>(WidgetOf(hwnd));
    if (msg == BM_CLICK && button != nullptr) {
        if (button->isEnabled()) {
            button->Press(false);
        }
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace layer
