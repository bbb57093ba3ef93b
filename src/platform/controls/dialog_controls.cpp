// What every dialog control shares: the holder widget, its text, its
// notifications, and making a control of a template's kind.
#include <QVBoxLayout>

#include "platform/controls.h"
#include "platform/windows/coordinates.h"
#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// Ties a control kind to the window it needs and the widget that shows it. CreateControl uses the
// class name and procedure to create the window, then calls make to build the Qt side.
struct ControlClass {
    const char* className;
    PFNWP proc;
    ControlWidget* (*make)(HWND, QWidget*, const LoadedControl&);
};

// Several kinds share the static class and differ only in their widget; Picture also has a
// procedure of its own. The return after the switch turns a value outside the enumeration into
// plain static text.
ControlClass ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::StaticText:
        return {kStaticClass, StaticProc, MakeStaticText};
    case ControlKind::Icon:
        return {kStaticClass, StaticProc, MakeIcon};
    case ControlKind::PushButton:
        return {kButtonClass, ButtonProc, MakePushButton};
    case ControlKind::EntryField:
        return {kEntryFieldClass, EntryFieldProc, MakeEntryField};
    case ControlKind::ListBox:
        return {kListBoxClass, ListBoxProc, MakeListBox};
    case ControlKind::GroupBox:
        return {kStaticClass, StaticProc, MakeGroupBox};
    case ControlKind::ComboBox:
        return {kComboBoxClass, ComboBoxProc, MakeComboBox};
    case ControlKind::Picture:
        return {kStaticClass, PictureProc, MakePicture};
    case ControlKind::MultiLineEntry:
        return {kEntryFieldClass, MultiLineProc, MakeMultiLineEntry};
    }
    return {kStaticClass, StaticProc, MakeStaticText};
}

}  // namespace

ControlWidget::ControlWidget(HWND hwnd, QWidget* dialog) : LayerWidget(hwnd, dialog) {}

// Clears the window's pointer only while it still names this widget, so a window that is gone or
// already holds another widget is left alone.
void ForgetDeletedWidget(HWND hwnd, const QWidget* widget)
{
    if (Window* window = Find(hwnd); window && window->widget == widget) {
        window->widget = nullptr;
    }
}

// Qt deletes controls with their dialog.
ControlWidget::~ControlWidget() { ForgetDeletedWidget(handle(), this); }

// Stores only the bytes in the window. Controls that show text override this, call it for the
// storing, and then update their Qt widget.
void ControlWidget::SetText(const std::string& cp932)
{
    if (Window* window = Find(handle())) {
        window->text = cp932;
    }
}

void ControlWidget::Hold(QWidget* inner)
{
    // Focus given to the control's window goes to the Qt widget that works.
    setFocusProxy(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
}

// A user's action is posted, so the owner handles it after the Qt signal handler has returned. A
// change made by the program is sent, so the owner has handled it before the call returns. Without
// an owner the notification is dropped.
void ControlWidget::Notify(ULONG msg, MPARAM mp1, MPARAM mp2, bool byUser) const
{
    const Window* window = Find(handle());
    if (window == nullptr || window->owner == NULLHANDLE) {
        return;
    }
    if (byUser) {
        WinPostMsg(window->owner, msg, mp1, mp2);
    } else {
        WinSendMsg(window->owner, msg, mp1, mp2);
    }
}

void ControlWidget::NotifyControl(USHORT code, bool byUser) const
{
    // The first parameter carries the control's id in its low half and the code in its high half,
    // so the id is cut to 16 bits.
    Notify(WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(Id()), code), handle(), byUser);
}

ULONG ControlWidget::Id() const
{
    const Window* window = Find(handle());
    return window ? window->id : 0;
}

ULONG ControlWidget::Style() const
{
    const Window* window = Find(handle());
    return window ? window->style : 0;
}

QString MnemonicText(const std::string& cp932)
{
    QString text = QString::fromStdString(cp932::ToUtf8(cp932));
    // Ampersands must be doubled before tildes are turned into ampersands, or the new mnemonic
    // marks would be doubled too. "~Save & exit" becomes "~Save && exit" and then "&Save && exit".
    text.replace('&', "&&");
    text.replace('~', '&');
    return text;
}

HWND CreateControl(HWND dialog, const LoadedControl& control, const QRect& pixels)
{
    QWidget* dialogWidget = WidgetOf(dialog);
    if (dialogWidget == nullptr) {
        return NULLHANDLE;
    }
    const ControlClass controlClass = ClassOf(control.kind);
    // The window is created without WS_VISIBLE, and the full style is stored once the widget
    // exists. The control is shown only at the end, with its place, text and enabled state already
    // set.
    const HWND hwnd = CreateLayerWindow(dialog, controlClass.className, controlClass.proc, 0, nullptr,
                                        control.style & ~WS_VISIBLE, pixels, dialog, control.id, nullptr,
                                        false);
    if (hwnd == NULLHANDLE) {
        return NULLHANDLE;
    }
    ControlWidget* widget = controlClass.make(hwnd, dialogWidget, control);
    Window* window = Find(hwnd);
    window->widget = widget;
    window->style = control.style;
    widget->setGeometry(ToQt(hwnd, pixels.x(), pixels.y(), pixels.width(), pixels.height()));
    // An entry field's SetText notifies the owner at once, so the widget, style and geometry are
    // put in place before this call.
    widget->SetText(control.text);
    if (control.style & WS_DISABLED) {
        widget->setEnabled(false);
    }
    widget->setVisible((control.style & WS_VISIBLE) != 0);
    return hwnd;
}

}  // namespace layer
