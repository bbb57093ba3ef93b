/*
 * Lets the user look up, change and save which command a key runs. Opening fills the command box
 * from the command table; a group button then fills the key list, and picking a key there shows
 * its command. Bind and Unbind change g_keyMaps at once, so a new binding holds without saving,
 * and Save writes the key file. The lists behind both boxes live in g_lists from opening to
 * closing, and entries are matched by their text, not by their position in a box.
 */
#include "commands/key_assignment_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/command_registry.h"
#include "commands/key_file.h"
#include "commands/key_lists.h"
#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "core/messages.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "view/dialog_position.h"

namespace {

constexpr USHORT kKeyAssignmentHelpPanel = 2450;
constexpr ULONG kStringNotLoadedMessage = 11;
constexpr ULONG kWriteErrorMessage = 22;
constexpr ULONG kItemNotAddedMessage = 29;
constexpr LONG kNameRoom = 26;  // 25 bytes and the terminator
constexpr LONG kKeyTextRoom = 81;

// "未使用" (unused)
constexpr char kUnusedText[] = "\x96\xA2\x8E\x67\x97\x70";

struct FunctionItem {
    CommandId command;
    std::string name;
};

// The lists of one opening.
struct DialogLists {
    std::vector<FunctionItem> functions;
    // Stays false when filling the command box was cut short; Bind then does nothing.
    bool functionsBuilt = false;
    std::vector<KeyListItem> keys;
    bool keysBuilt = false;
};
// One set for the process, so one such dialog can be open at a time.
DialogLists g_lists;

void ForgetLists() { g_lists = DialogLists{}; }

// Room counts the terminator and the returned length does not: with a room of 81 and a 10-byte
// text, the string is cut from 81 bytes to 10.
std::string Text(HWND dialog, ULONG id, LONG room)
{
    std::string text(static_cast<std::size_t>(room), '\0');
    const ULONG length = WinQueryDlgItemText(dialog, id, room, text.data());
    text.resize(length);
    return text;
}

void ShowResult(HWND dialog, const char* text) { WinSetDlgItemText(dialog, kCommandBoxId, text); }

bool Insert(HWND dialog, ULONG box, const std::string& text)
{
    // The reply arrives as an unsigned 16-bit value while the list box error codes are negative,
    // so it is made signed before the comparison.
    const auto index = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(dialog, box, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(text.c_str()))));
    return index != LIT_MEMERROR && index != LIT_ERROR;
}

// The dialog is on its way out after this, so callers must return at once.
void EndWithMessage(HWND dialog, ULONG message)
{
    ShowMessageBox(dialog, message, MB_ERROR, false);
    WinDismissDlg(dialog, 0);
}

// The box sorts its entries while g_lists.functions keeps the order of registration, so an index
// in one says nothing about the other.
void BuildFunctionList(HWND dialog)
{
    for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
        const CommandId command = g_commandTable.entries[i].command;
        char name[kNameRoom] = {};
        // A length of 0 means that the command has no string. The list would be incomplete without
        // it, so the dialog ends.
        if (WinLoadString(g_editor.windows.hab, NULLHANDLE, command, kNameRoom, name) == 0) {
            EndWithMessage(dialog, kStringNotLoadedMessage);
            return;
        }
        if (!Insert(dialog, kCommandBoxId, name)) {
            EndWithMessage(dialog, kItemNotAddedMessage);
            return;
        }
        g_lists.functions.push_back({command, name});
    }
    g_lists.functionsBuilt = true;
}

void Open(HWND dialog)
{
    TrimSystemMenu(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.keyAssignment);
    ForgetLists();
    BuildFunctionList(dialog);
}

void ChooseGroup(HWND dialog, KeyGroup group)
{
    if (g_lists.keysBuilt) {
        WinSendDlgItemMsg(dialog, kKeyListId, LM_DELETEALL, 0, 0);
    }
    // Set before the box is filled, because Control looks keys up in this list when the key field
    // changes.
    g_lists.keys = KeyListOf(group);
    g_lists.keysBuilt = true;
    for (const KeyListItem& item : g_lists.keys) {
        if (!Insert(dialog, kKeyListId, item.text)) {
            EndWithMessage(dialog, kItemNotAddedMessage);
            return;
        }
    }
    WinSendDlgItemMsg(dialog, kKeyListId, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kKeyListId));
}

// Goes by the text in the field, since the box is sorted and the user may type a key instead of
// choosing one. Empty when the text matches no key of the current group.
std::optional<KeyListItem> ChosenKey(HWND dialog)
{
    return FindKeyItem(g_lists.keys, Text(dialog, kKeyListId, kKeyTextRoom));
}

// The chosen key's command into the command field.
void ShowBinding(HWND dialog)
{
    const std::optional<KeyListItem> key = ChosenKey(dialog);
    // A text that names no key is treated like an unbound key, and both show the unused text.
    const CommandId command = key ? LookupKey(g_keyMaps.*key->map, key->key) : cmd::kNone;
    char name[kNameRoom] = {};
    if (command != cmd::kNone && WinLoadString(g_editor.windows.hab, NULLHANDLE, command, kNameRoom, name) > 0) {
        ShowResult(dialog, name);
    } else {
        ShowResult(dialog, kUnusedText);
    }
}

// The command box serves as input and as result field. After a successful bind it holds
// "Assigned", which matches no command name, so pressing Enter again changes nothing until a
// command is chosen anew.
void Bind(HWND dialog)
{
    if (!g_lists.functionsBuilt) {
        return;
    }
    const std::string name = Text(dialog, kCommandBoxId, kKeyTextRoom);
    const FunctionItem* function = nullptr;
    for (const FunctionItem& item : g_lists.functions) {
        if (item.name == name) {
            function = &item;
            break;
        }
    }
    // The field holds a result text, or nothing.
    if (function == nullptr) {
        return;
    }
    const std::optional<KeyListItem> key = ChosenKey(dialog);
    const bool bound = key && BindKey(g_keyMaps.*key->map, key->key, static_cast<std::int16_t>(function->command));
    ShowResult(dialog, bound ? "Assigned" : "Fail");
}

void Unbind(HWND dialog)
{
    if (!g_lists.keysBuilt) {
        return;
    }
    const std::optional<KeyListItem> key = ChosenKey(dialog);
    // Binding to 0 is what unbinding means: the lookup then yields kNone. With no matching key
    // BindKey is not called and the result is "Fail".
    const bool unbound = key && BindKey(g_keyMaps.*key->map, key->key, 0);
    ShowResult(dialog, unbound ? "Success" : "Fail");
}

void Save(HWND dialog)
{
    // Bindings that did not reach the file would be gone at the next start.
    if (!SaveKeyConfig()) {
        ShowMessageBox(dialog, kWriteErrorMessage, MB_ERROR, true);
    }
}

void Close(HWND dialog)
{
    // The place is taken while the dialog still stands, before it is dismissed.
    RememberDialogPlace(dialog, g_editor.dialogPlaces.keyAssignment);
    WinDismissDlg(dialog, DID_OK);
    ForgetLists();
}

// Returns 0 without passing the message on, because the default procedure would dismiss the dialog
// on WM_COMMAND. That is why OK can bind a key and leave the dialog open.
MRESULT Command(HWND dialog, USHORT id)
{
    switch (id) {
    case kAltGroupButtonId:
        ChooseGroup(dialog, KeyGroup::Alt);
        break;
    case kCtrlGroupButtonId:
        ChooseGroup(dialog, KeyGroup::Ctrl);
        break;
    case kShiftGroupButtonId:
        ChooseGroup(dialog, KeyGroup::Shift);
        break;
    case kVirtualGroupButtonId:
        ChooseGroup(dialog, KeyGroup::Virtual);
        break;
    case kBindButtonId:
    case DID_OK:
        Bind(dialog);
        break;
    case kUnbindButtonId:
        Unbind(dialog);
        break;
    case kSaveKeysButtonId:
        Save(dialog);
        break;
    case DID_CANCEL:
        Close(dialog);
        break;
    default:
        break;
    }
    return 0;
}

MRESULT Control(HWND dialog, USHORT id, USHORT code)
{
    // The key field changes when a key is typed or chosen from the list.
    if (id == kKeyListId && (code == CBN_EFCHANGE || code == CBN_LBSELECT) && g_lists.keysBuilt) {
        ShowBinding(dialog);
    } else if ((id == kKeyListId || id == kCommandBoxId) && code == CBN_ENTER) {
        // Enter in either box binds, as it does elsewhere in the dialog.
        Bind(dialog);
    }
    return 0;
}

}  // namespace

MRESULT KeyAssignmentDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog);
        return 0;
    case WM_COMMAND:
        return Command(dialog, SHORT1FROMMP(mp1));
    case WM_CONTROL:
        // The low half of mp1 is the control's id, the high half its notification code.
        return Control(dialog, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_HELP:
        ShowHelpPanel(kKeyAssignmentHelpPanel);
        return 0;
    case WM_DESTROY:
        // Also reached by ends that bypass Close, such as EndWithMessage. After Close it runs a
        // second time, which is harmless for lists that are already empty.
        RememberDialogPlace(dialog, g_editor.dialogPlaces.keyAssignment);
        ForgetLists();
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
