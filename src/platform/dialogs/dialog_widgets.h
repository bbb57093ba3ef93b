// The Qt side of dialogs: the dialog's own top-level widget and the base of
// every control's widget.  Their event handlers only queue messages; control
// notifications caused by the program's own calls are sent by the control
// code before those calls return.  Private to the layer.
#pragma once

#include <QString>

#include <string>

#include "platform/dialogs/dialog_internal.h"
#include "platform/windows/layer_widget.h"

class QRect;

namespace layer {

// A dialog window.  Qt's own dialog keys are off: Enter and Esc reach the
// dialog procedure as WM_CHAR, F1 as WM_HELP.
class DialogWidget : public LayerWidget {
public:
    DialogWidget(HWND hwnd, QWidget* ownerWindow);
    ~DialogWidget() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A control: a layer window holding the Qt widget that does the work.
class ControlWidget : public LayerWidget {
public:
    ControlWidget(HWND hwnd, QWidget* dialog);
    ~ControlWidget() override;

    // Takes `cp932` as the control's text: the window text and what shows.
    virtual void SetText(const std::string& cp932);
    // The Qt widget that takes the keyboard focus, or null.
    virtual QWidget* FocusTarget() { return nullptr; }
    // Updates were turned on again (WinEnableWindowUpdate).
    virtual void UpdatesResumed() {}

protected:
    // Fills the holder with the working widget.
    void Hold(QWidget* inner);
    // Tells the control's owner: queued when the user caused it, sent when
    // the program's own call did.
    void Notify(ULONG msg, MPARAM mp1, MPARAM mp2, bool byUser) const;
    // WM_CONTROL (id, code) with the control's handle, told as Notify does.
    void NotifyControl(USHORT code, bool byUser) const;
    ULONG Id() const;
    ULONG Style() const;
};

// Makes the control `control` in `dialog`; `pixels` is its rectangle in
// pixels, old coordinates within the dialog.  NULLHANDLE when it cannot be
// made.
HWND CreateControl(HWND dialog, const LoadedControl& control, const QRect& pixels);

// Control widget factories, one per kind.
ControlWidget* MakeStaticText(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakeIcon(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakePushButton(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakeEntryField(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakeListBox(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakeComboBox(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakePicture(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakeMultiLineEntry(HWND hwnd, QWidget* dialog, const LoadedControl& control);
ControlWidget* MakeGroupBox(HWND hwnd, QWidget* dialog, const LoadedControl& control);
// Check boxes and radio buttons: the push-button class's other kinds.
ControlWidget* MakeCheckButton(HWND hwnd, QWidget* dialog, const LoadedControl& control);
bool IsCheckButton(HWND hwnd);
MRESULT CheckButtonMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window procedures of the control classes.
MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT PictureProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT MultiLineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Drops a drop-down combination box's list down; false for any other window.
bool OpenComboBoxList(HWND hwnd);

// Called by a widget being deleted (Qt deletes children with their parent)
// so that the window table keeps no pointer to it.
void ForgetDeletedWidget(HWND hwnd, const QWidget* widget);

// Control text with '~' mnemonics in Qt's '&' form.
QString MnemonicText(const std::string& cp932);

}  // namespace layer
