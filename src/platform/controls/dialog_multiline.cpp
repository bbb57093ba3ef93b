// Multi-line entry fields: lines separated by LF, the whole text bounded in
// CP932 bytes.  An edit past the bound, or text without an exact CP932
// form, is taken back with an alarm.
#include <QPlainTextEdit>
#include <QScrollBar>

#include <string>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/messages.h"
#include "platform/win.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// Drops each CR wherever it stands, so "a\r\nb" (4 bytes) becomes "a\nb" (3 bytes). SetText does
// this before measuring, so CRs do not use up the limit.
std::string WithoutCarriageReturns(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// The window's text is always the last accepted version, and the edit is checked against it after
// each change. Unlike a line edit's textEdited, textChanged also fires for the program's own
// changes, so setting_ tells the two apart.
class MultiLineWidget : public ControlWidget {
public:
    MultiLineWidget(HWND hwnd, QWidget* dialog, ULONG style)
        : ControlWidget(hwnd, dialog), edit_(new QPlainTextEdit(this))
    {
        edit_->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        // Tab moves on to the next control instead of putting a tab character into the text.
        edit_->setTabChangesFocus(true);
        Hold(edit_);
        QObject::connect(edit_, &QPlainTextEdit::textChanged, [this] { TakeEdit(); });
    }

    void SetText(const std::string& cp932) override
    {
        std::string text = WithoutCarriageReturns(cp932);
        if (limit_ != 0 && text.size() > limit_) {
            text = std::string(CutToCharacters(text, limit_));
        }
        // setPlainText emits textChanged before it returns. Without the flag, TakeEdit would take
        // the program's text for a user's edit and check and store it again.
        setting_ = true;
        ControlWidget::SetText(text);
        edit_->setPlainText(QString::fromStdString(cp932::ToUtf8(text)));
        setting_ = false;
    }

    QWidget* FocusTarget() override { return edit_; }

    // Text already held is not touched here; the bound applies from the next SetText or edit on. 0
    // means no bound.
    void SetLimit(std::size_t limit) { limit_ = limit; }
    void ScrollToStart()
    {
        edit_->moveCursor(QTextCursor::Start);
        edit_->verticalScrollBar()->setValue(0);
    }

private:
    // Runs after the edit has already changed, so a refusal means putting the old text back. That
    // works because the window's text is replaced only in the last step, once the new text has
    // passed both checks.
    void TakeEdit()
    {
        if (setting_) {
            return;
        }
        std::string text;
        const bool exact = cp932::FromUtf8Exact(edit_->toPlainText().toStdString(), &text);
        if (!exact || (limit_ != 0 && text.size() > limit_)) {
            WinAlarm(HWND_DESKTOP, WA_ERROR);
            const Window* window = Find(handle());
            SetText(window ? window->text : std::string());
            // Setting the whole text puts the cursor at the start, so it is moved to the end for
            // the user to go on typing.
            edit_->moveCursor(QTextCursor::End);
            return;
        }
        ControlWidget::SetText(text);
    }

    QPlainTextEdit* edit_;
    std::size_t limit_ = 0;
    bool setting_ = false;
};

}  // namespace

ControlWidget* MakeMultiLineEntry(HWND hwnd, QWidget* dialog, const LoadedControl& control)
{
    return new MultiLineWidget(hwnd, dialog, control.style);
}

MRESULT MultiLineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* field = dynamic_cast<MultiLineWidget*>(WidgetOf(hwnd));
    if (field == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case MLM_SETTEXTLIMIT:
        // The whole parameter is the limit, not just its low half as in the one-line field, so
        // bounds above 65535 are possible.
        field->SetLimit(static_cast<std::size_t>(mp1));
        return TRUE;
    case MLM_SETFIRSTCHAR:
        field->ScrollToStart();
        return TRUE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace layer
