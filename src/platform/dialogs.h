// Dialogs built from templates: running them modally or modelessly, ending
// them, the default dialog procedure, and reaching their controls.  Dialog
// texts are CP932 at run time; templates are written in UTF-8 and converted
// once, when they are registered.
#pragma once

#include <cstddef>

#include "platform/types.h"

// DID_OK and DID_CANCEL live in win.h with the message-box answers.

// What a template control becomes.  Controls are windows of their own; the
// kinds grow with the dialogs that need them.
enum class ControlKind : std::uint8_t {
    StaticText,
    Icon,
    PushButton,
    EntryField,
    ListBox,
    ComboBox,  // CBS_SIMPLE or CBS_DROPDOWN (controls.h)
    Picture,   // a static bitmap the program sets with SM_SETHANDLE
    GroupBox,  // a frame with its title around the controls drawn over it
    MultiLineEntry,  // lines of text separated by LF; MLM_SETTEXTLIMIT bounds its bytes
};

// Rectangles are in dialog units (a quarter of the dialog font's average
// character width, an eighth of its height), origin bottom left of the
// dialog, y upwards.
struct DialogControl {
    ControlKind kind;
    ULONG id;          // DID_NONE for controls nobody addresses
    const char* text;  // UTF-8
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    ULONG style;  // WS_* | the kind's own style bits (controls.h)
};

// DS_CENTER centres the dialog over its owner (or the screen); without it
// the template position counts from the bottom left of the screen.
inline constexpr ULONG DS_CENTER = 0x0001;

struct DialogTemplate {
    ULONG id;
    const char* title;  // UTF-8
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    ULONG style;  // WS_VISIBLE, DS_CENTER
    const DialogControl* controls;
    std::size_t controlCount;
};

// Registers the program's dialog templates (replacing any registered
// before); module handle 0 names them, for every caller.
void PlatformRegisterDialogTemplates(const DialogTemplate* templates, std::size_t count);

// Makes the dialog `id` with its controls and sends WM_INITDLG (mp1 the
// control that will get the focus, mp2 createParams) before it is shown.
// The dialog's window id is the template id.  0 when it cannot be made.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, void* createParams);

// Shows the dialog and runs the message loop until WinDismissDlg; answers
// the result.  An owner that is a window is blocked meanwhile; with the
// desktop as owner everything else stays usable.  WM_QUIT taken inside the
// loop is sent to the dialog, ends it (DID_CANCEL unless its procedure
// dismissed it with another result) and is posted again for the outer loop.
ULONG WinProcessDlg(HWND dialog);

// WinLoadDlg, WinProcessDlg, then the dialog is destroyed.  0 when the
// dialog cannot be made.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, void* createParams);

// Hides the dialog and ends its loop with `result`.
BOOL WinDismissDlg(HWND dialog, ULONG result);

// Enter: WM_COMMAND of the default button (BS_DEFAULT), DID_OK without one.
// Esc, WM_CLOSE and the system menu's Close: WM_COMMAND DID_CANCEL.
// WM_COMMAND not taken by the procedure: the dialog is dismissed with the
// command id.  WM_HELP: the help manager shows the dialog's help.
MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);
// Copies the control's text, cut at a character boundary to fit
// `bufferLength` (terminator included); answers its length.
ULONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG bufferLength, PSZ buffer);
BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text);
