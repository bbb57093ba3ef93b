/*
 * Runs the file dialog in open or save-as mode and reports how it ended. The texts are loaded
 * first, since without them no dialog is shown; then the dialog is filled in for the mode and run.
 * The caller's string is written only when the answer is Chosen.
 */
#include "store/file_name_dialog.h"

#include <cstring>

#include "core/editor_state.h"
#include "core/help.h"
#include "core/messages.h"
#include "platform/file_dialog.h"
#include "platform/win.h"

namespace {

constexpr ULONG kInitialNameId = 1;
constexpr ULONG kOpenTitleId = 4;
constexpr ULONG kOpenButtonId = 5;
constexpr ULONG kSaveTitleId = 7;
constexpr ULONG kSaveButtonId = 8;
constexpr ULONG kStringsMissingMessage = 11;
constexpr ULONG kNameNotCp932Message = 42;
constexpr USHORT kOpenHelpPanel = 2230;
constexpr USHORT kSaveAsHelpPanel = 2240;
constexpr LONG kStringSize = 256;

// Starts zeroed, so a text that is not loaded, as initial in save-as mode, is an empty string.
struct Texts {
    char title[kStringSize] = {};
    char button[kStringSize] = {};
    char initial[kStringSize] = {};
};

bool Load(ULONG id, char* text)
{
    // A length of 0 counts as failure, so an empty resource string is treated like a missing one.
    return WinLoadString(g_editor.windows.hab, NULLHANDLE, id, kStringSize, text) > 0;
}

// The dialog's procedure: Help shows the mode's panel, a name the editor
// cannot hold is refused with the reason, the rest is the default's.
template <USHORT kHelpPanel>
MRESULT DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_HELP) {
        ShowHelpPanel(kHelpPanel);
        return 0;
    }
    // Other dialog errors fall through to the default procedure.
    if (msg == FDM_ERROR && SHORT1FROMMP(mp1) == FDERR_NO_CP932_NAME) {
        ShowMessageBox(hwnd, kNameNotCp932Message, MB_ERROR, false);
        return 1;
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

FileNameAnswer AskForFileName(FileDialogMode mode, const std::string& initial, std::string* chosen)
{
    const bool open = mode == FileDialogMode::Open;
    Texts texts;
    // Loading stops at the first text that fails. The initial name is needed in open mode only, so
    // its absence does not prevent saving.
    const bool loaded = Load(open ? kOpenTitleId : kSaveTitleId, texts.title) &&
                        Load(open ? kOpenButtonId : kSaveButtonId, texts.button) &&
                        (!open || Load(kInitialNameId, texts.initial));
    if (!loaded) {
        ShowMessageBox(HWND_DESKTOP, kStringsMissingMessage, MB_ERROR, true);
        return FileNameAnswer::StringsMissing;
    }
    FILEDLG dialog;
    dialog.fl = FDS_CENTER | FDS_HELPBUTTON | (open ? FDS_OPEN_DIALOG : FDS_SAVEAS_DIALOG);
    // The dialog gets pointers into texts, which must therefore live until WinFileDlg returns.
    dialog.pszTitle = texts.title;
    dialog.pszOKButton = texts.button;
    // The help panel is bound as a template argument, giving each mode a procedure of its own with
    // no state to look up.
    dialog.pfnDlgProc = open ? DialogProc<kOpenHelpPanel> : DialogProc<kSaveAsHelpPanel>;
    // A name too long for the dialog is not offered cut: it would name
    // another file.
    const std::string start = open ? std::string(texts.initial) : initial;
    // Strictly less, because the copy includes the terminating NUL: a name exactly as long as the
    // buffer would overrun it by one byte.
    if (start.size() < sizeof dialog.szFullFile) {
        std::memcpy(dialog.szFullFile, start.c_str(), start.size() + 1);
    }
    // A dialog that could not be shown is answered like one the user cancelled, without a message.
    if (WinFileDlg(HWND_DESKTOP, g_editor.windows.frame, &dialog) == NULLHANDLE ||
        dialog.lReturn != DID_OK) {
        return FileNameAnswer::Cancelled;
    }
    *chosen = dialog.szFullFile;
    return FileNameAnswer::Chosen;
}
