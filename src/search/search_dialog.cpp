/*
 * Runs the search dialog's window procedure: SearchDialog hands each message it handles to a small
 * function, and those functions keep their data in the controls, reading the string from the entry
 * field and a line number back from an item's text. A search empties the result list, puts the
 * string into the history, then lets FillResults add an item per matching line. Replacing and
 * going to a result take the opposite way, from the selected item through ItemLineNumber to a
 * line. The handlers share one flag, g_suppress, which decides whether a selection notice moves
 * the editor's cursor.
 */
#include "search/search_dialog.h"

#include <string>
#include <vector>

#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "core/messages.h"
#include "editing/character_input.h"
#include "editing/clipboard_text.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "search/esc_poll.h"
#include "search/replace_text.h"
#include "search/result_list.h"
#include "search/search_history.h"
#include "search/wait_pointer.h"
#include "store/document_title.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/undo_hooks.h"
#include "view/dialog_position.h"
#include "view/go_to_line.h"
#include "view/painting.h"
#include "view/scroll_bars.h"

namespace {

constexpr USHORT kSearchHelpPanel = 2430;
constexpr ULONG kHistoryLoadFailedMessage = 28;
constexpr ULONG kItemAddFailedMessage = 29;
constexpr ULONG kTooLongMessage = 30;
constexpr LONG kStringRoom = 80;  // 79 bytes of text
constexpr USHORT kSearchCreateParam = 1003;

// Set while select-all runs and after the list scrolled: the result list's
// selection notifications then move nothing.
bool g_suppress = false;

MRESULT ToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return WinSendDlgItemMsg(dialog, kSearchResultListId, msg, mp1, mp2);
}

MRESULT ToBox(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return WinSendDlgItemMsg(dialog, kSearchStringBoxId, msg, mp1, mp2);
}

// List box answers are signed 16-bit values in the low half of the result: LIT_NONE arrives as
// 65535 and must become -1 again before it can be compared with the LIT_ constants.
SHORT ShortOf(MRESULT result) { return static_cast<SHORT>(SHORT1FROMMR(result)); }

bool InsertFailed(SHORT answer) { return answer == LIT_MEMERROR || answer == LIT_ERROR; }

// Holds at most 79 bytes and the NUL, which matches the text limit Open sets on both fields. The
// zeroed buffer makes a failed query read as an empty string.
std::string ControlText(HWND dialog, ULONG id)
{
    char text[kStringRoom] = {};
    WinQueryDlgItemText(dialog, id, kStringRoom, text);
    return text;
}

// A longer item is cut to fit, which does no harm to the callers: they need the line number at its
// front and nothing behind it.
std::string ListItemText(HWND dialog, SHORT item)
{
    char text[kStringRoom + 1] = {};
    ToList(dialog, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), kStringRoom), MPFROMP(text));
    return text;
}

// The history reloaded from its file into the drop-down list, newest first.
void FillHistoryBox(HWND dialog)
{
    if (!ReloadHistory()) {
        return;
    }
    // Appending at the end keeps the order of HistoryStrings, so item 0 is the newest string; Open
    // and Refresh select it by that index.
    for (const std::string& text : HistoryStrings()) {
        if (InsertFailed(ShortOf(ToBox(dialog, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text.c_str()))))) {
            ShowMessageBox(dialog, kHistoryLoadFailedMessage, MB_ERROR, true);
            return;
        }
    }
}

// One item per line that holds the string; Esc stops with what was found.
void FillResults(HWND dialog, const std::string& needle)
{
    WaitPointer wait;
    EscPoll esc;
    ForEachMatchingLine(
        *g_editor.text.lines, needle,
        [&](std::int32_t line, std::size_t at) {
            const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, line);
            const std::string item = ResultItemText(line + 1, std::string_view(entry->text, entry->length), at);
            if (InsertFailed(ShortOf(ToList(dialog, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str()))))) {
                ShowMessageBox(dialog, kItemAddFailedMessage, MB_ERROR, true);
                // Answering false ends the scan, so a full list brings up the message once and not
                // again for the remaining matches.
                return false;
            }
            return true;
        },
        [&] { return esc.Requested(); });
}

// False when the result list could not be emptied: the dialog closes.
bool ClearResults(HWND dialog)
{
    // A caller that gets false must return at once, since the dialog has then been dismissed.
    if (ToList(dialog, LM_DELETEALL) == FALSE) {
        WinDismissDlg(dialog, DID_OK);
        return false;
    }
    return true;
}

void SearchButton(HWND dialog)
{
    // Emptying comes before the string is read, so pressing the button with an empty field still
    // clears the old results.
    if (!ClearResults(dialog)) {
        return;
    }
    const std::string needle = ControlText(dialog, kSearchStringBoxId);
    if (needle.empty()) {
        return;
    }
    ToBox(dialog, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(needle.c_str()));
    RememberSearch(needle);
    if (ClearResults(dialog)) {
        FillResults(dialog, needle);
    }
}

// Serves Enter in the field and also Refresh, which selects the newest string and relies on this
// function to search for it. An empty field adds nothing to the history but still clears the
// results.
void EnterInSearchField(HWND dialog)
{
    const std::string needle = ControlText(dialog, kSearchStringBoxId);
    if (!needle.empty()) {
        ToBox(dialog, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(needle.c_str()));
        RememberSearch(needle);
    }
    if (!ClearResults(dialog)) {
        return;
    }
    // The field is read afresh after the insertion and the clearing, so the scan looks for what
    // the box holds at that moment.
    const std::string again = ControlText(dialog, kSearchStringBoxId);
    if (!again.empty()) {
        FillResults(dialog, again);
    }
}

// Replaces in the selected result lines, one undo group for all of them;
// lines that would grow past 255 bytes stay and are told about once.
void ReplaceButton(HWND dialog)
{
    // This check has to stay ahead of BeginUndoGroup and the disabling of the list: from there on
    // there is no early return, so both are undone on each way out.
    const std::string needle = ControlText(dialog, kSearchStringBoxId);
    if (needle.empty()) {
        return;
    }
    const std::string replacement = ControlText(dialog, kReplacementFieldId);
    WaitPointer wait;
    EscPoll esc;
    bool changed = false;
    bool tooLong = false;
    // The list is laid out and drawn once, after the last line.
    const HWND list = WinWindowFromID(dialog, kSearchResultListId);
    WinEnableWindowUpdate(list, FALSE);
    BeginUndoGroup();
    // Asks for the first selected item on each round because deleting an item moves the later ones
    // up: with 2 and 5 selected, 2 is handled and deleted, and the old 5 is then found at 4. The
    // deletion also ends the loop, so an item must leave the list whatever ReplaceInLine answered.
    for (SHORT item = ShortOf(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST))); item != LIT_NONE;
         item = ShortOf(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)))) {
        if (esc.Requested()) {
            // Esc keeps the replacements made so far and leaves the remaining items selected in
            // the list; the undo group and the redrawing below are still completed.
            break;
        }
        const LineReplace outcome = ReplaceInLine(ItemLineNumber(ListItemText(dialog, item)) - 1, needle, replacement);
        changed = changed || outcome == LineReplace::Replaced;
        tooLong = tooLong || outcome == LineReplace::TooLong;
        ToList(dialog, LM_DELETEITEM, MPFROMSHORT(item));
    }
    // The last line changed belongs to the group too.
    CommitLine();
    EndUndoGroup();
    WinEnableWindowUpdate(list, TRUE);
    if (changed) {
        MarkTitleModified();
    }
    RefreshScrollBars();
    RepaintView();
    RefreshCursorLine();
    // Told after the loop, when the list is being drawn again and the undo group is closed, so
    // that one message covers all the lines that were too long.
    if (tooLong) {
        ShowMessageBox(dialog, kTooLongMessage, MB_ERROR, true);
    }
}

// Selecting an item by message raises LN_SELECT just as a click does. Without the flag the editor
// would jump to one line after another. The flag ends up false even when scrolling had set it
// before.
void SelectAll(HWND dialog)
{
    g_suppress = true;
    const SHORT count = ShortOf(ToList(dialog, LM_QUERYITEMCOUNT));
    for (SHORT i = 0; i < count; ++i) {
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(i), TRUE);
    }
    g_suppress = false;
}

// With several items selected, the topmost one decides where the cursor goes. Without a selection
// the editor's view is left alone.
void GoToSelectedResult(HWND dialog)
{
    const SHORT item = ShortOf(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)));
    if (item == LIT_NONE) {
        return;
    }
    const std::int32_t number = ItemLineNumber(ListItemText(dialog, item));
    DrawCurrentLine(g_editor.text.buffer->length);
    GoToLine(number - 1, 0);
}

// After LN_SCROLL, selection notices are ignored until some notice other than LN_SELECT or
// LN_SCROLL arrives and lowers the flag; LN_SELECT itself does not lower it. LN_ENTER, a double
// click or the Enter key, goes to the line in either state.
void ResultListNotice(HWND dialog, USHORT code)
{
    switch (code) {
    case LN_SELECT:
        if (!g_suppress) {
            GoToSelectedResult(dialog);
        }
        break;
    case LN_SCROLL:
        g_suppress = true;
        break;
    case LN_ENTER:
        g_suppress = false;
        GoToSelectedResult(dialog);
        break;
    default:
        g_suppress = false;
        break;
    }
}

// The history is read from its file again because AddToHistory may have put a new string at its
// head since the box was filled. Selecting item 0 copies that string into the entry field, where
// EnterInSearchField picks it up, so this order must be kept.
void Refresh(HWND dialog)
{
    ToList(dialog, LM_DELETEALL);
    ToBox(dialog, LM_DELETEALL);
    FillHistoryBox(dialog);
    ToBox(dialog, LM_SELECTITEM, MPFROMSHORT(0), TRUE);
    EnterInSearchField(dialog);
}

void Open(HWND dialog, MPARAM createParam)
{
    TrimSystemMenu(dialog);
    AddCopyListItem(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.search);
    // The flag is a global that outlives the dialog, so a value left by an earlier one has to be
    // cleared here.
    g_suppress = false;
    // The limit of 79 leaves one byte of ControlText's 80-byte buffer for the NUL, so a typed
    // string is read back whole.
    ToBox(dialog, EM_SETTEXTLIMIT, MPFROMSHORT(kStringRoom - 1));
    WinSendDlgItemMsg(dialog, kReplacementFieldId, EM_SETTEXTLIMIT, MPFROMSHORT(kStringRoom - 1), 0);
    const auto* param = static_cast<const USHORT*>(PVOIDFROMMP(createParam));
    // Other creation parameters, or none, leave the drop-down list empty. In either case no search
    // is started here: the result list waits for Enter, the button or a refresh.
    if (param != nullptr && *param == kSearchCreateParam) {
        FillHistoryBox(dialog);
        ToBox(dialog, LM_SELECTITEM, MPFROMSHORT(0), TRUE);
    }
}

// The place is stored while the window still stands where the user left it, then the dialog is
// dismissed.
void End(HWND dialog)
{
    RememberDialogPlace(dialog, g_editor.dialogPlaces.search);
    WinDismissDlg(dialog, DID_OK);
}

}  // namespace

MRESULT SearchDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog, mp2);
        return 0;
    case kSearchRefreshMessage:
        Refresh(dialog);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            SearchButton(dialog);
            break;
        case kReplaceButtonId:
            ReplaceButton(dialog);
            break;
        case kSelectAllButtonId:
            SelectAll(dialog);
            break;
        case DID_CANCEL:
            End(dialog);
            break;
        default:
            break;
        }
        // Returning here keeps the command from WinDefDlgProc, which would dismiss the dialog on a
        // button press; DID_OK is the search button and must leave it open.
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kSearchStringBoxId && SHORT2FROMMP(mp1) == CBN_ENTER) {
            EnterInSearchField(dialog);
        } else if (SHORT1FROMMP(mp1) == kSearchResultListId) {
            ResultListNotice(dialog, SHORT2FROMMP(mp1));
        }
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == kCopyListItem) {
            CopyListToClipboard(g_editor.paths.currentFileName, ListItemTexts(dialog, kSearchResultListId));
            return 0;
        }
        // Other system commands, such as moving or closing the window, go on to the default
        // procedure.
        break;
    case WM_HELP:
        ShowHelpPanel(kSearchHelpPanel);
        return 0;
    case WM_QUIT:
    // Remembers the place for endings that do not pass through End, such as the dismissal in
    // ClearResults, and then lets the default procedure finish.
    case WM_DESTROY:
        RememberDialogPlace(dialog, g_editor.dialogPlaces.search);
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
