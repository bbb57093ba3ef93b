/*
 * Opens a dialog by looking its command up in a constant table and running WinDlgBox, which
 * returns only when the dialog ends. Frame-owned dialogs block the main window, while
 * desktop-owned ones leave it working, so RunDialog can be entered again during a run. A flag for
 * each desktop dialog catches this, and a second request goes to the open dialog. The same flags
 * tell CloseDesktopDialogs which dialogs to end.
 */
#include "app/dialog_dispatch.h"

#include <array>
#include <span>

#include "core/editor_state.h"
#include "app/settings_file.h"
#include "commands/key_assignment_dialog.h"
#include "editing/undo_dialog.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "tools/pipe_shell_dialog.h"
#include "tools/toolbar_dialog.h"
#include "search/function_list.h"
#include "search/jump_dialog.h"
#include "search/search_dialog.h"
#include "tools/font_dialog.h"
#include "tools/kana_kanji_dialog.h"
#include "tools/settings_dialog.h"

namespace {

constexpr USHORT kFontDialogCommand = 2315;

enum class Owner { Frame, Desktop };

struct DialogEntry {
    USHORT command;
    // Also the window id by which a running dialog is found again under the desktop.
    ULONG dialogId;
    Owner owner;
    PFNWP procedure;  // null until the dialog is built: it does not open
};

// Dialog 2318 has no dialog.
constexpr std::array kDialogs{
    DialogEntry{2310, kPipeShellDialogId, Owner::Frame, PipeShellDialog},
    DialogEntry{2311, kJumpDialogId, Owner::Frame, JumpDialog},
    DialogEntry{2312, kKeyAssignDialogId, Owner::Frame, KeyAssignmentDialog},
    DialogEntry{2313, kUndoDialogId, Owner::Desktop, UndoDialog},
    DialogEntry{2314, kSearchDialogId, Owner::Desktop, SearchDialog},
    DialogEntry{kFontDialogCommand, kFontDialogId, Owner::Frame, FontDialog},
    DialogEntry{2316, kToolbarDialogId, Owner::Frame, ToolbarDialog},
    DialogEntry{2317, kKanaKanjiDialogId, Owner::Frame, KanaKanjiDialog},
    DialogEntry{2319, kFunctionListDialogId, Owner::Desktop, FunctionListDialog},
    DialogEntry{3350, kSettingsDialogId, Owner::Frame, SettingsDialog},
};

// The three desktop-owned dialogs, set while each runs.
struct RunningFlags {
    bool undo = false;
    bool search = false;
    bool functionList = false;
};
RunningFlags g_running;

// Null for a dialog owned by the frame, since those have no flag.
bool* RunningFlag(ULONG dialogId)
{
    switch (dialogId) {
    case kUndoDialogId:
        return &g_running.undo;
    case kSearchDialogId:
        return &g_running.search;
    case kFunctionListDialogId:
        return &g_running.functionList;
    default:
        return nullptr;
    }
}

const DialogEntry* EntryFor(USHORT command)
{
    for (const DialogEntry& entry : kDialogs) {
        if (entry.command == command) {
            return &entry;
        }
    }
    return nullptr;
}

void FocusTheText() { WinSetFocus(HWND_DESKTOP, g_editor.windows.edit); }

// The font changed: the cells, the line-number column and the layout follow.
void TakeNewEditorFont()
{
    ViewState& v = g_editor.view;
    SelectEditorFont();
    // Computed after SelectEditorFont so that it uses the new cell: five cells and one more, so a
    // cell width of 8 gives 41.
    v.lineNumberWidth = static_cast<LONG>(v.cellWidth) * 5 + 1;
    WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
}

void RunOnDesktop(const DialogEntry& entry, USHORT& createParam)
{
    // The pointer is not tested, so each desktop-owned entry needs its own case in RunningFlag.
    bool& running = *RunningFlag(entry.dialogId);
    if (running) {
        const HWND dialog = WinWindowFromID(HWND_DESKTOP, entry.dialogId);
        if (entry.dialogId == kSearchDialogId) {
            WinSendMsg(dialog, kSearchRefreshMessage, 0, 0);
        }
        WinSetFocus(HWND_DESKTOP, dialog);
        return;
    }
    // Set before WinDlgBox because its message loop can bring a new RunDialog call for the same
    // dialog.
    running = true;
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, entry.procedure, NULLHANDLE, entry.dialogId, &createParam);
    running = false;
    FocusTheText();
}

}  // namespace

void RunDialog(USHORT dialogCommand)
{
    const DialogEntry* entry = EntryFor(dialogCommand);
    if (entry == nullptr || entry->procedure == nullptr) {
        return;
    }
    // Counts requests that reach a dialog, including one that only brings a running dialog
    // forward.
    ++g_editor.dialogsRun;
    // Passed by address; it stays valid because WinDlgBox does not return until the dialog ends.
    USHORT createParam = static_cast<USHORT>(entry->dialogId);
    if (entry->owner == Owner::Desktop) {
        RunOnDesktop(*entry, createParam);
        return;
    }
    WinDlgBox(HWND_DESKTOP, g_editor.windows.frame, entry->procedure, NULLHANDLE, entry->dialogId, &createParam);
    FocusTheText();
    // The dialog's result is not looked at, so the font is selected again after Cancel too.
    if (dialogCommand == kFontDialogCommand) {
        TakeNewEditorFont();
    }
}

bool DesktopDialogRunning(ULONG dialogId)
{
    const bool* flag = RunningFlag(dialogId);
    return flag != nullptr && *flag;
}

// The flags are not cleared here. Each is cleared when its WinDlgBox call in RunOnDesktop returns,
// so DesktopDialogRunning can still say true just after this.
void CloseDesktopDialogs()
{
    for (const ULONG dialogId : {kUndoDialogId, kFunctionListDialogId, kSearchDialogId}) {
        if (!DesktopDialogRunning(dialogId)) {
            continue;
        }
        const HWND dialog = WinWindowFromID(HWND_DESKTOP, dialogId);
        if (dialogId == kUndoDialogId) {
            // Its OK puts the journal and the jump list back before it ends.
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        } else {
            WinDismissDlg(dialog, DID_OK);
        }
    }
}
