// Entry fields: a one-line text whose limit counts CP932 bytes.  Input that
// has no exact CP932 form, or that would pass the limit, is refused with an
// alarm, so what the program reads back is exactly what the user sees.
#include <QLineEdit>

#include <utility>

#include "platform/controls.h"
#include "platform/controls/cp932_validator.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/win.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// The window's text holds the CP932 bytes the program reads, and the line edit shows them. Typing
// goes from the edit to the window, and SetText goes to the window first and then to the edit.
class EntryFieldWidget : public ControlWidget {
public:
    EntryFieldWidget(HWND hwnd, QWidget* dialog, ULONG style)
        : ControlWidget(hwnd, dialog), edit_(new QLineEdit(this)), validator_(new Cp932Validator(edit_))
    {
        edit_->setValidator(validator_);
        edit_->setReadOnly((style & ES_READONLY) != 0);
        edit_->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        Hold(edit_);
        // textEdited is emitted for the user's edits but not for setText, so text set by the
        // program does not come back through here as typing.
        QObject::connect(edit_, &QLineEdit::textEdited, [this](const QString& text) {
            Store(cp932::FromUtf8(text.toStdString()));
            NotifyChange(true);
        });
    }

    void SetText(const std::string& cp932) override
    {
        // A limit of 0 means no limit. Otherwise the cut falls between characters: with a limit of
        // 3, two double-byte characters (4 bytes) are reduced to the first one, 2 bytes.
        Store(std::string(limit_ == 0 ? cp932 : CutToCharacters(cp932, limit_)));
        edit_->setText(QString::fromStdString(cp932::ToUtf8(Text())));
        NotifyChange(false);
    }

    QWidget* FocusTarget() override { return edit_; }

    void SetLimit(std::size_t limit)
    {
        limit_ = limit;
        validator_->SetLimit(limit);
        // Text that fits is left alone and nothing is told. Longer text goes through SetText,
        // which cuts it, marks the field changed and notifies the owner.
        if (limit_ != 0 && Text().size() > limit_) {
            SetText(Text());
        }
    }

    // Reading the flag also clears it, so a second query with no change in between answers false.
    bool TakeChanged() { return std::exchange(changed_, false); }

    bool SetReadOnly(bool readOnly)
    {
        const bool previous = edit_->isReadOnly();
        edit_->setReadOnly(readOnly);
        return previous;
    }

    bool ReadOnly() const { return edit_->isReadOnly(); }

private:
    std::string Text() const
    {
        const Window* window = Find(handle());
        return window ? window->text : std::string();
    }

    void Store(const std::string& cp932)
    {
        // The qualified call reaches the base class's storing. An unqualified SetText would run
        // the override, which calls Store again without end.
        ControlWidget::SetText(cp932);
        // Typing and the program's SetText both pass here, so both count as a change for
        // EM_QUERYCHANGED.
        changed_ = true;
    }

    void NotifyChange(bool byUser) const
    {
        NotifyControl(EN_CHANGE, byUser);
    }

    QLineEdit* edit_;
    Cp932Validator* validator_;
    std::size_t limit_ = 0;
    bool changed_ = false;
};

}  // namespace

ControlWidget* MakeEntryField(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new EntryFieldWidget(hwnd, dialog, control.style);
}

MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* field = dynamic_cast<EntryFieldWidget*>(WidgetOf(hwnd));
    // The cast gives null when the window has no widget or one of another type, and default
    // processing then takes the message.
    if (field == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case EM_SETTEXTLIMIT:
        // Only the low 16 bits are read, so the limit lies between 0 and 65535.
        field->SetLimit(SHORT1FROMMP(mp1));
        return TRUE;
    case EM_QUERYCHANGED:
        return field->TakeChanged() ? TRUE : FALSE;
    case EM_SETREADONLY:
        return field->SetReadOnly(SHORT1FROMMP(mp1) != 0) ? TRUE : FALSE;
    case EM_QUERYREADONLY:
        return field->ReadOnly() ? TRUE : FALSE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace layer
