/*
 * Handles the messages of the client window, which lies between the frame and the edit window.
 * Keys, focus changes and several of the editor's own messages are passed to the edit window first
 * and its answer returned. The switch takes the rest, handing scrolling, commands and menu set-up
 * to their own functions. Moving and sizing store the window positions in g_editor.
 */
#include "core/editor_state.h"
#include "app/menu_commands.h"
#include "app/menu_state.h"
#include "core/user_messages.h"
#include "app/window_procs.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "view/painting.h"
#include "view/scrolling.h"
#include "store/document_title.h"
#include "store/file_saving.h"

namespace {

constexpr MRESULT kKeysHelpPanel = 2920;

bool ForwardedToEditWindow(ULONG msg)
{
    switch (msg) {
    case WM_CHAR:
    case WM_SETFOCUS:
    case UM_RESERVED_1064:
    case UM_INDEXDONE:
    case UM_QUERYFILEPATH:
    case UM_RESERVED_1068:
    case UM_GOTOPOSITION:
        return true;
    default:
        return false;
    }
}

void RememberPositions()
{
    WinQueryWindowPos(g_editor.windows.frame, &g_editor.windows.framePosition);
    WinQueryWindowPos(g_editor.windows.edit, &g_editor.windows.editPosition);
}

}  // namespace

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Runs before the switch, so a case below for one of these messages would not be reached.
    if (ForwardedToEditWindow(msg)) {
        return WinSendMsg(g_editor.windows.edit, msg, mp1, mp2);
    }
    switch (msg) {
    case WM_CREATE:
        g_editor.windows.frame = WinQueryWindow(hwnd, QW_PARENT);
        g_editor.windows.client = hwnd;
        UpdateTitle();
        return 0;
    case WM_DESTROY:
        // The edit window may already be gone; if it is not, WM_QUIT makes it run
        // SaveSettingsAndRelease.
        if (WinIsWindow(g_editor.windows.hab, g_editor.windows.edit)) {
            WinSendMsg(g_editor.windows.edit, WM_QUIT, 0, 0);
        }
        return 0;
    case WM_MOVE:
        RememberPositions();
        return 0;
    case WM_SIZE:
        RememberPositions();
        // The edit window takes its new width and height from mp2, so the message goes on
        // unchanged.
        return WinSendMsg(g_editor.windows.edit, msg, mp1, mp2);
    case WM_PAINT: {
        RECTL update{};
        const HPS ps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        WinFillRect(ps, &update, SYSCLR_WINDOW);
        WinEndPaint(ps);
        DrawStatusLine();
        return 0;
    }
    case WM_VSCROLL:
        OnVerticalScroll(mp2);
        return 0;
    case WM_HSCROLL:
        OnHorizontalScroll(mp2);
        return 0;
    case WM_CLOSE:
        // The window manager's close button or the desktop logging out: the
        // edits are offered for saving, and Cancel keeps the editor open.
        if (OfferToSaveModifiedText()) {
            WinPostMsg(hwnd, WM_QUIT, 0, 0);
        }
        return 0;
    case WM_COMMAND:
        DispatchCommand(SHORT1FROMMP(mp1), mp2);
        return 0;
    case WM_INITMENU:
        // For WM_INITMENU mp1 carries the menu's id and mp2 its window handle.
        SetUpMenuItems(SHORT1FROMMP(mp1), static_cast<HWND>(mp2));
        return 0;
    case HM_QUERY_KEYS_HELP:
        return kKeysHelpPanel;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
