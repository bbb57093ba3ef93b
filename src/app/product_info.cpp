/*
 * Shows a modal dialog owned by the frame, fills its version field from a string resource during
 * initialisation, and closes it on whatever command arrives.
 */
#include "app/product_info.h"

#include <array>

#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"

namespace {

constexpr ULONG kVersionNumberId = 99;
constexpr LONG kVersionLimit = 80;

void ShowVersion(HWND dialog)
{
    // Zeroed first, so the field stays empty when no string is loaded.
    std::array<char, kVersionLimit> version{};
    WinLoadString(g_editor.windows.hab, NULLHANDLE, kVersionNumberId, kVersionLimit, version.data());
    WinSetDlgItemText(dialog, kVersionFieldId, version.data());
}

}  // namespace

MRESULT ProductInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        TrimSystemMenu(dialog);
        ShowVersion(dialog);
        // FALSE leaves the initial focus to the system.
        return FALSE;
    case WM_COMMAND:
        WinDismissDlg(dialog, TRUE);
        return 0;
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void RunProductInfoDialog()
{
    WinDlgBox(HWND_DESKTOP, g_editor.windows.frame, ProductInfoDialog, NULLHANDLE, kProductInfoDialogId,
              nullptr);
}
