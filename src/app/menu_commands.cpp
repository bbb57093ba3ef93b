// The first stage takes the commands that act at once (files, key strokes,
// switches, help); everything else commits the line being typed first.
#include "app/menu_commands.h"

#include <string>

#include "app/dialog_dispatch.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "view/inline_conversion.h"
#include "app/main_menu.h"
#include "app/product_info.h"
#include "core/user_messages.h"
#include "commands/command_id.h"
#include "commands/command_registry.h"
#include "commands/shell_commands.h"
#include "editing/marking.h"
#include "platform/gpi.h"
#include "platform/keyboard.h"
#include "platform/win.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "tools/toolbar_buttons.h"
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
    kCloseDesktopDialogs = 2603,
    kTextBlack = 3110,
    kTextBlue = 3120,
    kTextRed = 3130,
    kTextDefault = 3140,
    kBackYellow = 3210,
    kBackPink = 3220,
    kBackCyan = 3230,
    kBackDefault = 3240,
    kFontItem = 3300,
    kSettingsItem = 3350,
    kMenuBarSwitch = 3405,
    kKeyAssignmentItem = 3410,
    kToolbarSwitch = 3420,
    kToolbarSettingsItem = 3430,
    kProductInfo = 9600,
};

constexpr USHORT kFirstDialogCommand = 2310;
constexpr USHORT kLastDialogCommand = 2319;
constexpr USHORT kFontDialog = 2315;
constexpr USHORT kKeyAssignmentDialog = 2312;
constexpr USHORT kToolbarAssignmentDialog = 2316;
constexpr USHORT kSettingsDialog = 3350;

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

// The menu bar and the toolbar: the switch, the item offering the other
// state, the new layout, and the cursor row kept in view.
void ToggleFrameSwitch(bool& shown)
{
    shown = !shown;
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

// New, Open and the reloads let the text go, so a modified text is offered
// for saving first.  A save that was asked for and failed keeps the text.
bool OfferedForSaving() { return WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0) != 0; }

// The question comes once a file was chosen: a cancelled dialog lets
// nothing go.
void OpenChosenFile()
{
    std::string chosen;
    if (ChooseFileToOpen(&chosen) && OfferedForSaving()) {
        OpenFileByName(chosen.c_str());
    }
}

// The edit window keeps the colour and repaints with it.
void SendColor(ULONG msg, LONG color)
{
    WinSendMsg(g_editor.windows.edit, msg, MPFROMLONG(static_cast<ULONG>(color)), 0);
}

bool IsHelpCommand(USHORT id)
{
    return id == kCmdUsingHelp || id == kCmdGeneralHelp || id == kCmdKeysHelp ||
           id == kCmdHelpIndex || id == kCmdTutorial;
}

// Everything past the first stage commits the line being typed first.
void DispatchSecondStage(USHORT id)
{
    CommitLine();
    if (id >= kFirstDialogCommand && id <= kLastDialogCommand) {
        RunDialog(id);
        return;
    }
    if (id >= kFirstToolbarItem && id < kFirstToolbarItem + kToolbarButtonCount) {
        RunButton(id);
        return;
    }
    switch (id) {
    case kCloseDesktopDialogs:
        CloseDesktopDialogs();
        break;
    case kTextBlack:
    case kTextDefault:
        SendColor(MLM_SETTEXTCOLOR, CLR_BLACK);
        break;
    case kTextBlue:
        SendColor(MLM_SETTEXTCOLOR, CLR_BLUE);
        break;
    case kTextRed:
        SendColor(MLM_SETTEXTCOLOR, CLR_RED);
        break;
    case kBackYellow:
        SendColor(MLM_SETBACKCOLOR, CLR_YELLOW);
        break;
    case kBackPink:
        SendColor(MLM_SETBACKCOLOR, CLR_PINK);
        break;
    case kBackCyan:
        SendColor(MLM_SETBACKCOLOR, CLR_CYAN);
        break;
    case kBackDefault:
        SendColor(MLM_SETBACKCOLOR, CLR_WHITE);
        break;
    case kFontItem:
        RunDialog(kFontDialog);
        break;
    case kSettingsItem:
        RunDialog(kSettingsDialog);
        break;
    case kKeyAssignmentItem:
        RunDialog(kKeyAssignmentDialog);
        break;
    case kToolbarSettingsItem:
        RunDialog(kToolbarAssignmentDialog);
        break;
    default:
        break;
    }
}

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
        OpenChosenFile();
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
        // Edit retrieve itself: the key its label names may be bound to
        // something else, or to nothing and then fall back to BACK SPACE.
        RunCommand(cmd::kEditRetrieve);
        return;
    case kReloadFromDisk:
        if (OfferedForSaving()) {
            ReloadFromDisk();
        }
        return;
    case kReloadStartContents:
        if (OfferedForSaving()) {
            ReloadStartContents();
        }
        return;
    case kMenuBarSwitch:
        ToggleFrameSwitch(g_editor.flags.menuBarShown);
        return;
    case kToolbarSwitch:
        ToggleFrameSwitch(g_editor.flags.toolbarShown);
        return;
    case kProductInfo:
        RunProductInfoDialog();
        return;
    default:
        DispatchSecondStage(id);
        return;
    }
}
