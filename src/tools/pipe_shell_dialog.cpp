/*
 * Feeds typed command lines to a child command processor and ties the child's life to the
 * dialog's. WM_INITDLG starts the shell, Enter in the box goes through SendCommand to SendLine,
 * and Cancel ends the shell through Close. The child's output does not come back here: it enters
 * the text. WM_QUIT and WM_DESTROY stop a shell that Close has not stopped, with ShellRunning()
 * telling the two cases apart.
 */
#include "tools/pipe_shell_dialog.h"

#include <array>

#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "editing/clipboard_text.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "tools/command_history.h"
#include "tools/pipe_shell.h"
#include "view/dialog_position.h"

namespace {

constexpr USHORT kHelpPanel = 2520;
constexpr LONG kCommandBuffer = 256;

void Open(HWND dialog, MPARAM mp2)
{
    // Comes first, so a failed start has no dialog set-up to undo.
    if (!StartShell()) {
        WinDismissDlg(dialog, DID_OK);
        return;
    }
    TrimSystemMenu(dialog);
    AddCopyListItem(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.pipeShell);
    const auto* createParam = static_cast<const USHORT*>(PVOIDFROMMP(mp2));
    if (createParam != nullptr && *createParam == kPipeShellDialogId) {
        FillCommandBox(dialog, kPipeShellBoxId);
    }
}

void SendCommand(HWND dialog)
{
    std::array<char, kCommandBuffer> text{};
    // Reads at most 255 bytes, as the 256 include the terminator.
    WinQueryDlgItemText(dialog, kPipeShellBoxId, kCommandBuffer, text.data());
    if (text[0] != '\0') {
        AddCommand(text.data());
        WinSendDlgItemMsg(dialog, kPipeShellBoxId, LM_INSERTITEM, MPFROMSHORT(0),
                          reinterpret_cast<MPARAM>(text.data()));
    }
    // An empty line too: the processor answers with a new prompt.
    SendLine(text.data());
    WinSetDlgItemText(dialog, kPipeShellBoxId, "");
}

void Close(HWND dialog)
{
    StopShell();
    RememberDialogPlace(dialog, g_editor.dialogPlaces.pipeShell);
    WinDismissDlg(dialog, DID_OK);
    // StopShell may just have entered the last output, so the whole edit window is redrawn.
    WinInvalidateRect(g_editor.windows.edit, nullptr, FALSE);
}

}  // namespace

MRESULT PipeShellDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog, mp2);
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kPipeShellBoxId && SHORT2FROMMP(mp1) == CBN_ENTER) {
            SendCommand(dialog);
        }
        return 0;
    // Every command is answered here, because WinDefDlgProc would dismiss the dialog on any
    // WM_COMMAND.
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            Close(dialog);
        }
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == kCopyListItem) {
            CopyListToClipboard(g_editor.paths.currentFileName, ListItemTexts(dialog, kPipeShellBoxId));
            return 0;
        }
        break;
    case WM_HELP:
        ShowHelpPanel(kHelpPanel);
        return 0;
    case WM_QUIT:
    case WM_DESTROY:
        if (ShellRunning()) {
            StopShell();
            RememberDialogPlace(dialog, g_editor.dialogPlaces.pipeShell);
        }
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
