// Check boxes and radio buttons.  Qt's own exclusivity and toggling are
// off: the button's kind decides what a click checks, so that a dialog
// procedure that checks its buttons itself sees them as the user left them.
// The arrow keys walk the radio buttons of a group, as the group has one
// tab stop only.
#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <vector>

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
        if (IsRadio(style)) {
            button_->installEventFilter(this);
        }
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                switch (key->key()) {
                case Qt::Key_Down:
                case Qt::Key_Right:
                    return StepInGroup(1);
                case Qt::Key_Up:
                case Qt::Key_Left:
                    return StepInGroup(-1);
                default:
                    break;
                }
            }
        }
        return ControlWidget::eventFilter(watched, event);
    }

private:
    // The radio buttons of this button's group (WS_GROUP to the next
    // WS_GROUP), in their order.
    std::vector<CheckButtonWidget*> RadioGroup() const
    {
        std::vector<CheckButtonWidget*> radios;
        const Window* self = Find(handle());
        if (self == nullptr) {
            return radios;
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
                radios.push_back(button);
            }
        }
        return radios;
    }

    // Checks this button and unchecks the other radio buttons of its group.
    void CheckInGroup()
    {
        for (CheckButtonWidget* button : RadioGroup()) {
            button->SetChecked(button == this);
        }
    }

    // Moves the focus to the next enabled radio button of the group, round
    // from the last to the first; an automatic one is checked as it is
    // reached, as a click would.  A button alone in its group leaves the
    // arrow to the dialog.
    bool StepInGroup(int step)
    {
        const std::vector<CheckButtonWidget*> radios = RadioGroup();
        const auto count = static_cast<int>(radios.size());
        if (count < 2) {
            return false;
        }
        int at = 0;
        while (at < count && radios[static_cast<std::size_t>(at)] != this) {
            ++at;
        }
        for (int tried = 1; tried < count; ++tried) {
            CheckButtonWidget* next = radios[static_cast<std::size_t>(((at + step * tried) % count + count) % count)];
            if (next->isEnabled() && next->button_->isEnabled()) {
                next->button_->setFocus(Qt::OtherFocusReason);
                if (KindOf(next->Style()) == BS_AUTORADIOBUTTON) {
                    next->Click(true);
                }
                return true;
            }
        }
        return true;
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
