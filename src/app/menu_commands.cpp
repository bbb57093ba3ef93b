// The first stage takes the commands that act at once (files, key strokes,
// switches, help); everything else commits the line being typed first.
#include "app/menu_commands.h"

#include "app/editor_state.h"
#include "app/help.h"
#include "app/inline_conversion.h"
#include "app/main_menu.h"
#include "app/product_info.h"
#include "app/user_messages.h"
#include "commands/shell_commands.h"
#include "editing/marking.h"
#include "platform/keyboard.h"
#include "platform/win.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/scrolling.h"
#include "view/view_geometry.h"

namespace {

enum MenuCommand : USHORT {
    kNew = 2402,
    kOpen = 2403,
    kSave = 2404,
    kSaveAs = 2405,
    kCancelMark = 2501,
    kDeleteKey = 2503,
    kCopyKey = 2504,
    kPasteKey = 2505,
    kUndoItem = 2507,
    kReloadFromDisk = 2601,
    kReloadStartContents = 2602,
    kMenuBarSwitch = 3405,
    kProductInfo = 9600,
};

// The Edit items send the edit window the key their label names, so they
// do whatever that key is bound to.
void SendKeyStroke(USHORT shiftFlag, USHORT virtualKey)
{
    const CharMsg key{static_cast<USHORT>(KC_VIRTUALKEY | shiftFlag), 1, 0, 0, virtualKey};
    WinSendMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
}

// The frame layout's new sizes reach the client through the queue; the view
// takes them now, before it counts the rows that fit.
void TakeQueuedClientSizes()
{
    const WindowHandles& w = g_editor.windows;
    QMSG size{};
    while (WinPeekMsg(w.hab, &size, w.client, WM_SIZE, WM_SIZE, PM_REMOVE)) {
        WinDispatchMsg(w.hab, &size);
    }
}

// After the frame layout changed the text may show fewer rows: the view
// moves down until the cursor row fits again, unless the text ends there.
void KeepCursorRowVisible()
{
    ViewState& v = g_editor.view;
    while (v.cursorRow >= v.visibleRows) {
        if (v.topLine + v.cursorRow >= g_editor.text.lines->count) {
            break;
        }
        ++v.topLine;
        --v.cursorRow;
        ScrollViewVertically();
    }
    v.cursorYOffset = static_cast<std::int16_t>(v.cellHeight * v.cursorRow);
    PlaceTextCursor();
}

void ToggleMenuBarSwitch()
{
    g_editor.flags.menuBarShown = !g_editor.flags.menuBarShown;
    SetSwitchItemTexts(g_editor.windows.mainMenu);
    WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
    TakeQueuedClientSizes();
    KeepCursorRowVisible();
}

void CancelMarking()
{
    if (g_editor.flags.markActive) {
        ReleaseMark();
        PlaceTextCursor();
    }
}

// New and Open let the text go, so a modified text is offered for saving
// first.  A save that was asked for and failed keeps the text.
bool OfferedForSaving() { return WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0) != 0; }

bool IsHelpCommand(USHORT id)
{
    return id == kCmdUsingHelp || id == kCmdGeneralHelp || id == kCmdKeysHelp ||
           id == kCmdHelpIndex || id == kCmdTutorial;
}

// Commands whose dialogs, colours and toolbar arrive later: the line being
// typed is committed for every one of them.
void DispatchSecondStage(USHORT /*id*/) { CommitLine(); }

}  // namespace

void DispatchCommand(USHORT id, MPARAM /*mp2*/)
{
    if (IsHelpCommand(id)) {
        RunHelpCommand(id);
        return;
    }
    switch (id) {
    case kInlineConversionCommand:
        ToggleInlineConversion();
        return;
    case kNew:
        if (OfferedForSaving()) {
            NewText();
        }
        return;
    case kOpen:
        if (OfferedForSaving()) {
            OpenFileDialog();
        }
        return;
    case kSave:
        SaveCurrentText();
        return;
    case kSaveAs:
        SaveFileAs();
        return;
    case kCancelMark:
        CancelMarking();
        return;
    case kDeleteKey:
        SendKeyStroke(KC_SHIFT, VK_DELETE);
        return;
    case kCopyKey:
        SendKeyStroke(KC_CTRL, VK_INSERT);
        return;
    case kPasteKey:
        SendKeyStroke(KC_SHIFT, VK_INSERT);
        return;
    case kUndoItem:
        return;  // the label only names the key that reaches undo
    case kReloadFromDisk:
        ReloadFromDisk();
        return;
    case kReloadStartContents:
        ReloadStartContents();
        return;
    case kMenuBarSwitch:
        ToggleMenuBarSwitch();
        return;
    case kProductInfo:
        RunProductInfoDialog();
        return;
    default:
        DispatchSecondStage(id);
        return;
    }
}
