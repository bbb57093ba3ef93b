/*
 * Asks for extra program parameters in a modal dialog. The caller's ParameterPrompt carries the
 * texts in and the answer out, so it must live until WinDlgBox returns.
 */
#include "launcher/parameters_dialog.h"

#include <array>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"

namespace {

constexpr LONG kAddedLimit = 60;
constexpr LONG kAddedBuffer = 128;

MRESULT ParametersDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* prompt = reinterpret_cast<ParameterPrompt*>(WinQueryWindowULong(dialog, QWL_USER));
    switch (msg) {
    case WM_INITDLG:
        prompt = reinterpret_cast<ParameterPrompt*>(mp2);
        // Only WM_INITDLG brings the pointer in mp2; later messages fetch it from the window's
        // user word.
        WinSetWindowULong(dialog, QWL_USER, reinterpret_cast<std::uintptr_t>(prompt));
        WinSetDlgItemText(dialog, kParameterPromptId, prompt->prompt.c_str());
        WinSetDlgItemText(dialog, kCurrentParametersId, prompt->current.c_str());
        WinSendDlgItemMsg(dialog, kAddedParametersId, EM_SETTEXTLIMIT, kAddedLimit, 0);
        return FALSE;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            std::array<char, kAddedBuffer> added{};
            WinQueryDlgItemText(dialog, kAddedParametersId, kAddedBuffer, added.data());
            prompt->added = added.data();
            prompt->accepted = true;
        }
        // Any command closes the dialog with TRUE, so only `accepted` tells OK from Cancel.
        WinDismissDlg(dialog, TRUE);
        return 0;
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

bool AskForParameters(ParameterPrompt* prompt)
{
    // True after Cancel as well; the caller has to look at `accepted` before using `added`.
    return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ParametersDialog, NULLHANDLE, kParametersDialogId,
                     prompt) != 0;
}
