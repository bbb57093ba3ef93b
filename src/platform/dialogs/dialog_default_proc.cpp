// The default dialog procedure: Enter, Esc and closing become commands, a
// command the procedure left alone ends the dialog, and help goes to the
// help manager.
#include "platform/controls.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/keys.h"
#include "platform/controls/system_menu_internal.h"
#include "platform/windows/window_system.h"

namespace {

HWND DefaultButton(HWND dialog)
{
    for (HWND child : layer::ChildrenOf(dialog)) {
        const layer::Window* window = layer::Find(child);
        if (window->className == layer::kButtonClass && (window->style & BS_DEFAULT)) {
            return child;
        }
    }
    return NULLHANDLE;
}

void SendCommand(HWND dialog, ULONG id)
{
    WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// True when the key was one the dialog acts on.
bool TakeKey(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) {
        return false;
    }
    switch (SHORT2FROMMP(mp2)) {
    case VK_NEWLINE:
    case VK_ENTER:
        if (const HWND button = DefaultButton(dialog)) {
            WinSendMsg(button, BM_CLICK, 0, 0);
        } else {
            SendCommand(dialog, DID_OK);
        }
        return true;
    case VK_ESC:
        SendCommand(dialog, DID_CANCEL);
        return true;
    default:
        return false;
    }
}

}  // namespace

MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return FALSE;
    case WM_CHAR:
        return TakeKey(dialog, mp1, mp2) ? TRUE : FALSE;
    case WM_COMMAND:
        WinDismissDlg(dialog, SHORT1FROMMP(mp1));
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE) {
            SendCommand(dialog, DID_CANCEL);
        } else if (SHORT1FROMMP(mp1) == SC_MOVE) {
            layer::RunSystemCommand(dialog, SC_MOVE);
        }
        return 0;
    case WM_CLOSE:
        // A dialog's close is a cancel; it never ends the program's loop.
        SendCommand(dialog, DID_CANCEL);
        return 0;
    case WM_HELP:
        layer::ShowDialogHelp(dialog, SHORT1FROMMP(mp1));
        return 0;
    case WM_QUIT:
        return 0;
    default:
        return WinDefWindowProc(dialog, msg, mp1, mp2);
    }
}
