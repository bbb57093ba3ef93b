#include "app/editor_state.h"
#include "app/pending_parts.h"
#include "app/shutdown.h"
#include "app/user_messages.h"
#include "app/window_procs.h"
#include "platform/win.h"

namespace {

void OnCreate(HWND hwnd)
{
    g_editor.windows.edit = hwnd;
    g_editor.windows.borderWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    LoadSettings(hwnd);
    const StartPosition& start = g_editor.startPosition;
    if (start.line != 0 || start.column != 0) {
        WinPostMsg(hwnd, UM_GOTOPOSITION, static_cast<MPARAM>(static_cast<ULONG>(start.line)),
                   static_cast<MPARAM>(static_cast<ULONG>(start.column)));
    }
}

}  // namespace

MRESULT EditWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        OnCreate(hwnd);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SIZE:
        // The edit window fills the client.
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2),
                        SWP_SIZE | SWP_MOVE);
        return 0;
    case WM_QUIT:
        SaveSettingsAndRelease();
        WinPostMsg(g_editor.windows.frame, WM_QUIT, 0, 0);
        return 1;
    case UM_GOTOPOSITION:
        // Moving to the start position needs the view, which comes with the
        // screen; until then the request is taken and dropped.
        return 1;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
