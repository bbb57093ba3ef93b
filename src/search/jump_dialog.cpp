/*
 * Runs the jump dialog, which moves the view while the user is still choosing. Opening saves the
 * view's top line and cursor row, each pick in the list previews its line, and the dialog then
 * ends either by jumping to the number in the box or by restoring the saved place. The saved place
 * is one shared variable, so it serves a single open dialog at a time.
 */
#include "search/jump_dialog.h"

#include <cstdlib>
#include <string>

#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "editing/clipboard_text.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "store/line_buffer.h"
#include "view/dialog_position.h"
#include "view/go_to_line.h"
#include "view/jump_list.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr USHORT kJumpHelpPanel = 2440;
constexpr USHORT kJumpCreateParam = 1006;
constexpr LONG kTextRoom = 80;

struct Opening {
    std::int32_t topLine = 0;
    std::int32_t cursorRow = 0;
};
Opening g_opening;

MRESULT ToBox(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return WinSendDlgItemMsg(dialog, kJumpBoxId, msg, mp1, mp2);
}

std::string BoxText(HWND dialog)
{
    char text[kTextRoom] = {};
    WinQueryDlgItemText(dialog, kJumpBoxId, kTextRoom, text);
    return text;
}

// Conversion stops at the first byte that is no digit, so a list item such as "120 return x;"
// gives 120 just as a typed "120" does. Text without a leading number gives 0.
std::int32_t NumberOf(const std::string& text) { return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

void Preview(HWND dialog)
{
    const auto item = static_cast<SHORT>(SHORT1FROMMR(ToBox(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST))));
    if (item == LIT_NONE) {
        return;
    }
    // One byte more than the length passed with the query, so the text stays terminated.
    char text[kTextRoom + 1] = {};
    ToBox(dialog, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), kTextRoom), MPFROMP(text));
    DrawCurrentLine(g_editor.text.buffer->length);
    // Numbers in the box count from 1 and GoToLine from 0.
    GoToLine(NumberOf(text) - 1, 0);
}

void Close(HWND dialog)
{
    RememberDialogPlace(dialog, g_editor.dialogPlaces.jump);
    WinDismissDlg(dialog, DID_OK);
}

void Jump(HWND dialog)
{
    const std::string text = BoxText(dialog);
    // Only a jump that succeeded enters the jump list. An empty box or a failed jump still closes
    // the dialog.
    if (!text.empty() && GoToLine(NumberOf(text) - 1, 0)) {
        JumpListAdd(text.c_str());
    }
    SettleCursor();
    Close(dialog);
}

void Cancel(HWND dialog)
{
    Close(dialog);
    ViewState& v = g_editor.view;
    DrawCurrentLine(g_editor.text.buffer->length);
    v.topLine = g_opening.topLine;
    v.cursorRow = g_opening.cursorRow;
    // The previews may have painted another part of the text, so the restored top line is compared
    // with the painted one, and a repaint is spared when they agree.
    if (v.topLine != v.paintedTopLine) {
        RefreshScrollBars();
        RepaintView();
    }
    // Comes last because the top line and cursor row must be back in place first.
    EnterLine();
}

void Open(HWND dialog, MPARAM createParam)
{
    TrimSystemMenu(dialog);
    AddCopyListItem(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.jump);
    g_opening = {g_editor.view.topLine, g_editor.view.cursorRow};
    // One less than kTextRoom leaves room for the NUL when BoxText reads the box.
    WinSendDlgItemMsg(dialog, kJumpBoxId, EM_SETTEXTLIMIT, MPFROMSHORT(kTextRoom - 1), 0);
    const auto* param = static_cast<const USHORT*>(PVOIDFROMMP(createParam));
    // The list is filled only when the caller's parameter carries this number; otherwise it is
    // left as it is.
    if (param != nullptr && *param == kJumpCreateParam) {
        FillJumpList(WinWindowFromID(dialog, kJumpBoxId));
    }
}

}  // namespace

MRESULT JumpDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog, mp2);
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kJumpBoxId && SHORT2FROMMP(mp1) == CBN_LBSELECT) {
            Preview(dialog);
        } else if (SHORT1FROMMP(mp1) == kJumpBoxId && SHORT2FROMMP(mp1) == CBN_ENTER) {
            Jump(dialog);
        }
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            Cancel(dialog);
        }
        // Commands do not reach WinDefDlgProc, which would dismiss the dialog by itself.
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == kCopyListItem) {
            CopyListToClipboard(g_editor.paths.currentFileName, ListItemTexts(dialog, kJumpBoxId));
            return 0;
        }
        break;
    case WM_HELP:
        ShowHelpPanel(kJumpHelpPanel);
        return 0;
    case WM_QUIT:
    case WM_DESTROY:
        // Covers an end of the dialog that does not pass through Close.
        RememberDialogPlace(dialog, g_editor.dialogPlaces.jump);
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

