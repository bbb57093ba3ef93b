// The commands that hand their work to a window: dialog requests to the
// frame's dialog dispatch, menu commands, the menu bar dropping a menu
// down, and the input-method switches.
#include "commands/shell_commands.h"

#include "core/editor_state.h"
#include "core/key_messages.h"
#include "view/inline_conversion.h"
#include "platform/input_method.h"
#include "platform/win.h"
#include "store/undo_hooks.h"

KanaKanjiState g_kanaKanji;

namespace {

// Dialog requests of the frame's dialog dispatch.
constexpr USHORT kPipeShellDialog = 2310;
constexpr USHORT kUndoDialog = 2313;
constexpr USHORT kKanaKanjiDialog = 2317;
constexpr USHORT kFunctionListDialog = 2319;
// Menu commands that switch frame controls.
constexpr USHORT kMenuBarSwitch = 3405;
constexpr USHORT kToolbarSwitch = 3420;
// Top-level items of the main menu.
constexpr USHORT kFileMenuItem = 2401;
constexpr USHORT kEditMenuItem = 2500;
constexpr USHORT kOptionsMenuItem = 3000;
constexpr USHORT kHelpMenuItem = 9000;

void PostToFrame(USHORT command)
{
    WinPostMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(command), 0);
}

void SendToFrame(USHORT command)
{
    WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(command), 0);
}

// Drops the menu down for keyboard use; submenus are not searched.
void SelectMenuItem(USHORT item)
{
    const HWND menuBar = WinWindowFromID(g_editor.windows.frame, FID_MENU);
    WinPostMsg(menuBar, MM_SELECTITEM, MPFROM2SHORT(item, FALSE), 0);
}

}  // namespace

void OpenKanaKanjiSettings() { PostToFrame(kKanaKanjiDialog); }
void OpenUndoDialog() { PostToFrame(kUndoDialog); }
void OpenFunctionList() { PostToFrame(kFunctionListDialog); }

void OpenPipeShell()
{
    // As when the focus goes: the line being typed is committed first, so
    // it is not part of the group.
    WinSendMsg(g_editor.windows.edit, WM_SETFOCUS, 0, 0);
    BeginUndoGroup();
    SendToFrame(kPipeShellDialog);
    EndUndoGroup();
}

void ToggleToolbar() { SendToFrame(kToolbarSwitch); }
void ToggleMenuBar() { SendToFrame(kMenuBarSwitch); }

void OpenFileMenu() { SelectMenuItem(kFileMenuItem); }
void OpenEditMenu() { SelectMenuItem(kEditMenuItem); }
void OpenOptionsMenu() { SelectMenuItem(kOptionsMenuItem); }
void OpenHelpMenu() { SelectMenuItem(kHelpMenuItem); }

void InlineConversionCommand()
{
    g_editor.flags.convertAtCursor = !g_editor.flags.convertAtCursor;
    PostToFrame(kInlineConversionCommand);
}

void KanaKanjiSwitch()
{
    g_kanaKanji.inputMethodOn = !g_kanaKanji.inputMethodOn;
    WinEnableInputMethod(g_editor.windows.edit, g_kanaKanji.inputMethodOn ? TRUE : FALSE);
    // Keys typed under the old input state are not taken under the new one.
    FlushKeyMessages(g_editor.windows.edit);
}

void Extend1() {}
void Extend2() {}

void ResetKanaKanjiSettings() { g_kanaKanji = KanaKanjiState{}; }
