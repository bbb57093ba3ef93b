// Check boxes and radio buttons.  Qt's own exclusivity and toggling are
// off: the button's kind decides what a click checks, so that a dialog
// procedure that checks its buttons itself sees them as the user left them.
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include "platform/controls.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

ULONG KindOf(ULONG style) { return style & BS_PRIMARYSTYLES; }
bool IsRadio(ULONG style) { return KindOf(style) == BS_RADIOBUTTON || KindOf(style) == BS_AUTORADIOBUTTON; }

class CheckButtonWidget : public ControlWidget {
public:
    CheckButtonWidget(HWND hwnd, QWidget* dialog, ULONG style) : ControlWidget(hwnd, dialog)
    {
        if (IsRadio(style)) {
            auto* radio = new QRadioButton(this);
            radio->setAutoExclusive(false);
            button_ = radio;
        } else {
            button_ = new QCheckBox(this);
        }
        button_->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        Hold(button_);
        // Qt has toggled the button already; the kind decides what stays.
        QObject::connect(button_, &QAbstractButton::clicked, [this](bool toggledTo) {
            button_->setChecked(!toggledTo);
            Click(true);
        });
    }

    void SetText(const std::string& cp932) override
    {
        ControlWidget::SetText(cp932);
        button_->setText(MnemonicText(cp932));
    }

    QWidget* FocusTarget() override { return button_; }

    bool Checked() const { return button_->isChecked(); }
    void SetChecked(bool checked) { button_->setChecked(checked); }

    void Click(bool byUser)
    {
        switch (KindOf(Style())) {
        case BS_AUTOCHECKBOX:
            SetChecked(!Checked());
            break;
        case BS_AUTORADIOBUTTON:
            CheckInGroup();
            break;
        default:
            break;  // the owner checks it
        }
        NotifyControl(BN_CLICKED, byUser);
    }

private:
    // Checks this button and unchecks the other radio buttons of its group.
    void CheckInGroup()
    {
        const Window* self = Find(handle());
        if (self == nullptr) {
            return;
        }
        std::vector<HWND> group;
        bool found = false;
        for (HWND sibling : ChildrenOf(self->parent)) {
            const Window* window = Find(sibling);
            if (window == nullptr) {
                continue;
            }
            if (window->style & WS_GROUP) {
                if (found) {
                    break;
                }
                group.clear();
            }
            group.push_back(sibling);
            found = found || sibling == handle();
        }
        for (HWND member : group) {
            auto* button = dynamic_cast<CheckButtonWidget*>(WidgetOf(member));
            if (button != nullptr && IsRadio(button->Style())) {
                button->SetChecked(member == handle());
            }
        }
    }

    QAbstractButton* button_;
};

CheckButtonWidget* CheckButtonOf(HWND hwnd) { return dynamic_cast<CheckButtonWidget*>(WidgetOf(hwnd)); }

}  // namespace

ControlWidget* MakeCheckButton(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new CheckButtonWidget(hwnd, dialog, control.style);
}

bool IsCheckButton(HWND hwnd) { return CheckButtonOf(hwnd) != nullptr; }

MRESULT CheckButtonMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    CheckButtonWidget* button = CheckButtonOf(hwnd);
    switch (msg) {
    case BM_CLICK:
        if (button->isEnabled()) {
            button->Click(false);
        }
        return 0;
    case BM_QUERYCHECK:
        return button->Checked() ? 1 : 0;
    case BM_SETCHECK: {
        const bool before = button->Checked();
        button->SetChecked(SHORT1FROMMP(mp1) != 0);
        return before ? 1 : 0;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace layer
