/*
 * Runs the undo dialog over a snapshot of the text. Opening takes the snapshot and fills the list
 * from the journal; the buttons then apply records to the live text, and OK or Cancel ends the
 * snapshot by keeping or reverting the result. List positions must be turned into record indices,
 * so g_run.steps counts the items already undone and gone from the list. g_run also holds the view
 * position at opening, which the reverted text is shown at. There is one g_run, so its values
 * describe a single run of the dialog.
 */
#include "editing/undo_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "view/dialog_position.h"
#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "editing/clipboard_text.h"
#include "editing/edit_retrieve.h"
#include "editing/marking.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"
#include "store/undo_snapshot.h"
#include "view/go_to_line.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr USHORT kUndoHelpPanel = 2410;
constexpr LONG kItemTextRoom = 80;

struct DialogRun {
    std::int32_t steps = 0;  // records undone one at a time
    std::int32_t openedTopLine = 0;
    std::int32_t openedCursorRow = 0;
};

DialogRun g_run;

MRESULT ToList(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendDlgItemMsg(dialog, kUndoListId, msg, mp1, mp2);
}

void Enable(HWND dialog, ULONG button, bool enabled)
{
    WinEnableWindow(WinWindowFromID(dialog, button), enabled ? TRUE : FALSE);
}

// Longer items are cut to kItemTextRoom, which does no harm here: the callers read only the line
// number at the start.
std::string ItemText(HWND dialog, SHORT item)
{
    char text[kItemTextRoom + 1] = {};
    ToList(dialog, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), kItemTextRoom), MPFROMP(text));
    return text;
}

std::vector<std::string> AllItemTexts(HWND dialog)
{
    std::vector<std::string> items;
    const auto count = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT i = 0; i < count; ++i) {
        const auto length = SHORT1FROMMR(ToList(dialog, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0));
        // The reported length leaves out the closing zero, so one byte more is provided for it and
        // the resize below takes it off again.
        std::string text(length + 1, '\0');
        ToList(dialog, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), length + 1), MPFROMP(text.data()));
        text.resize(length);
        items.push_back(std::move(text));
    }
    return items;
}

// "<line number> <old text>": the old text up to its length or a zero byte.
std::string RecordText(const UndoRecord& record)
{
    char number[16];
    std::snprintf(number, sizeof number, "%ld ", static_cast<long>(record.line) + 1);
    std::string text = number;
    if (record.text != nullptr) {
        text.append(record.text, strnlen(record.text, record.length));
    }
    return text;
}

void FillUndoList(HWND dialog)
{
    const PtrList* shown = UndoRecordsShown();
    // Items are appended in the order of the records, so at first item i is record i; both undo
    // commands build on that.
    for (const PtrNode* node = shown ? shown->head : nullptr; node != nullptr; node = node->next) {
        const std::string text = RecordText(*static_cast<const UndoRecord*>(node->data));
        const auto index = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                                                                  MPFROMP(text.c_str()))));
        // A list box that takes no more ends the filling; the items before it still match their
        // records.
        if (index == LIT_MEMERROR || index == LIT_ERROR) {
            break;
        }
    }
}

// Goes to the line an item's text starts with.
void GoToItemLine(const std::string& text)
{
    const long number = std::strtol(text.c_str(), nullptr, 10);
    DrawCurrentLine(g_editor.text.buffer->length);
    // strtol answers 0 for a text without a number, such as that of an item that could not be
    // read, and the cursor then stays put.
    if (number > 0) {
        GoToLine(static_cast<std::int32_t>(number - 1), 0);
    }
}

// The cursor back on the text when lines went away under it.
void BringCursorIntoText()
{
    ViewState& v = g_editor.view;
    const std::int32_t count = g_editor.text.lines->count.load();
    while (v.topLine + v.cursorRow > count) {
        if (v.cursorRow > 0) {
            --v.cursorRow;
        } else {
            --v.topLine;
        }
    }
}

// The view after the text went back to the snapshot: where it was when the
// dialog opened, as far as the text still reaches.
void ShowRevertedText()
{
    // The mark's positions refer to the text that was just replaced, so it is dropped before the
    // view is put back.
    if (g_editor.flags.markActive) {
        ReleaseMark();
    }
    g_editor.view.topLine = g_run.openedTopLine;
    g_editor.view.cursorRow = g_run.openedCursorRow;
    BringCursorIntoText();
    RepaintView();
    ComputeCharPositions();
    SyncVerticalBar();
    PlaceTextCursor();
}

// Ends the snapshot and shows the text it leaves.
void FinishAndShow(bool keep)
{
    FinishUndoSnapshot(keep);
    if (keep) {
        RepaintView();
        SyncVerticalBar();
    } else {
        ShowRevertedText();
    }
}

void StartOver(HWND dialog, bool first)
{
    // The refilled list starts at record 0 again, so the count must go back with it.
    g_run.steps = 0;
    if (!first) {
        ToList(dialog, LM_DELETEALL, 0, 0);
    }
    FillUndoList(dialog);
    Enable(dialog, kStepUndoButtonId, true);
    Enable(dialog, kBlockUndoButtonId, true);
    Enable(dialog, kRetryButtonId, false);
}

void Open(HWND dialog)
{
    TrimSystemMenu(dialog);
    AddCopyListItem(dialog);
    // The position is kept before anything can be undone, because stepping moves the view to the
    // line of the next item.
    g_run.openedTopLine = g_editor.view.topLine;
    g_run.openedCursorRow = g_editor.view.cursorRow;
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.undo);
    if (!TakeUndoSnapshot()) {
        WinDismissDlg(dialog, DID_CANCEL);
        return;
    }
    StartOver(dialog, true);
}

void StepUndo(HWND dialog)
{
    // BLOCK UNDO stays off from here until StartOver, so the two ways of undoing do not mix within
    // one snapshot.
    Enable(dialog, kBlockUndoButtonId, false);
    Enable(dialog, kRetryButtonId, true);
    // Selecting item 0 fails when the list is empty: there is nothing left to undo.
    if (!ToList(dialog, LM_SELECTITEM, MPFROMSHORT(0), TRUE)) {
        return;
    }
    // Undone items leave the list box while the index into the records goes on: after two steps
    // item 0 is record 2. A failed record is not counted and its item stays.
    if (!ApplyUndoRecord(g_run.steps, UndoRecordsShown())) {
        return;
    }
    ++g_run.steps;
    RepaintView();  // commits a line put back, which is still only in the buffer
    ToList(dialog, LM_DELETEITEM, MPFROMSHORT(0), 0);
    if (ToList(dialog, LM_SELECTITEM, MPFROMSHORT(0), TRUE)) {
        GoToItemLine(ItemText(dialog, 0));
    }
}

// Undoes the chosen records, newest first, up to the first that fails.
// It runs once: applying the same records again would insert and remove
// lines a second time.
void BlockUndo(HWND dialog)
{
    Enable(dialog, kStepUndoButtonId, false);
    Enable(dialog, kBlockUndoButtonId, false);
    Enable(dialog, kRetryButtonId, true);
    // Each query continues after the item it is given, so the chosen items come in rising order:
    // with 1 and 3 selected, record 1 is applied before record 3. Nothing is deleted from the list
    // meanwhile, which keeps the positions valid.
    for (auto item = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
         item != LIT_NONE;
         item = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(item), 0)))) {
        if (!ApplyUndoRecord(item + g_run.steps, UndoRecordsShown())) {
            break;
        }
    }
    // A line put back may still be only in the buffer. It has to be committed while the cursor is
    // on its line, before the cursor is moved into the text.
    CommitLine();
    BringCursorIntoText();
    RepaintView();
    GoToLine(CurrentLineIndex(), 0);
}

void Retry(HWND dialog)
{
    FinishAndShow(false);
    // The old snapshot has already ended here, so when no new one can be had the dialog closes
    // directly instead of through End, which would finish a snapshot again.
    if (!TakeUndoSnapshot()) {
        RememberDialogPlace(dialog, g_editor.dialogPlaces.undo);
        WinDismissDlg(dialog, DID_CANCEL);
        return;
    }
    StartOver(dialog, false);
}

void End(HWND dialog, bool keep, ULONG result)
{
    FinishAndShow(keep);
    RememberDialogPlace(dialog, g_editor.dialogPlaces.undo);
    WinDismissDlg(dialog, result);
}

MRESULT Command(HWND dialog, USHORT id)
{
    switch (id) {
    case kStepUndoButtonId:
        StepUndo(dialog);
        break;
    case kBlockUndoButtonId:
        BlockUndo(dialog);
        break;
    case kRetryButtonId:
        Retry(dialog);
        break;
    case DID_OK:
        End(dialog, true, DID_OK);
        break;
    case DID_CANCEL:
        End(dialog, false, DID_CANCEL);
        break;
    default:
        break;  // the dialog ends only through OK and Cancel
    }
    return 0;
}

}  // namespace

MRESULT UndoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog);
        return 0;
    case WM_COMMAND:
        return Command(dialog, SHORT1FROMMP(mp1));
    case WM_CONTROL:
        // Enter or a double click on an item only shows its line; nothing is undone.
        if (SHORT1FROMMP(mp1) == kUndoListId && SHORT2FROMMP(mp1) == LN_ENTER) {
            const auto item = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
            if (item != LIT_NONE) {
                GoToItemLine(ItemText(dialog, item));
            }
        }
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == kCopyListItem) {
            CopyListToClipboard(g_editor.paths.currentFileName, AllItemTexts(dialog));
            return 0;
        }
        break;
    case WM_HELP:
        ShowHelpPanel(kUndoHelpPanel);
        return 0;
    case WM_QUIT:
        // Quitting with the dialog open reverts the text as Cancel does; the test leaves out a run
        // whose snapshot has already ended.
        if (UndoSnapshotTaken()) {
            FinishAndShow(false);
        }
        RememberDialogPlace(dialog, g_editor.dialogPlaces.undo);
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
