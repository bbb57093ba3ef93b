/*
 * Fills a list box with the lines where function definitions are found, and moves the editor to
 * the one the user enters. Opening the dialog starts the scan, which reads the line index through
 * an adapter and passes each line number to a callback that adds an item. The item's text begins
 * with its line number, and that text is the only link back: entering an item parses the number
 * out again. Closing the dialog stores its position for the next opening.
 */
#include "search/function_list.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "core/messages.h"
#include "editing/clipboard_text.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "search/esc_poll.h"
#include "search/function_scan.h"
#include "search/line_search.h"
#include "search/result_list.h"
#include "search/wait_pointer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/dialog_position.h"
#include "view/go_to_line.h"
#include "view/painting.h"

namespace {

constexpr USHORT kFunctionListHelpPanel = 2490;
constexpr ULONG kItemAddFailedMessage = 29;
constexpr LONG kItemRoom = 80;
constexpr USHORT kFunctionListCreateParam = 1012;
// Lines searched for a parenthesis between two questions whether to stop.
constexpr std::int32_t kLinesPerPiece = 1 << 15;

// Presents the line index to the scanner and slips the question whether to stop into its searches.
// It keeps references only, so the index and the callback must outlive it.
class IndexedLines : public ScannedLines {
public:
    IndexedLines(const LineIndex& index, const std::function<bool()>& stopRequested)
        : index_(index), stopRequested_(stopRequested)
    {
    }

    std::int32_t Count() const override { return index_.count.load(); }

    std::string_view Line(std::int32_t i) const override
    {
        const std::optional<LineEntry> entry = LineIndexEntry(&index_, i);
        // A line at or beyond the current count reads as empty, even if the index still has an
        // entry for it.
        return entry && entry->text != nullptr && i < Count() ? std::string_view(entry->text, entry->length)
                                                              : std::string_view();
    }

    // A stop asked for ends the scan as if no line followed.
    std::int32_t NextLineWith(std::int32_t from, char byte) const override
    {
        // Searches in pieces so that a long stretch without the byte can still be interrupted.
        // With 100000 lines from 0, the pieces end at 32768, 65536, 98304 and 100000, with a
        // question before each.
        const char needle[] = {byte};
        while (!stopRequested_()) {
            const std::int32_t count = Count();
            if (from >= count) {
                return -1;
            }
            // Comparing the remaining lines, rather than from + kLinesPerPiece, avoids overflow
            // near the largest line number.
            const std::int32_t end = count - from > kLinesPerPiece ? from + kLinesPerPiece : count;
            if (const std::optional<RawHit> hit = NextRawHit(index_, from, end, std::string_view(needle, 1))) {
                return hit->line;
            }
            from = end;
        }
        return -1;
    }

private:
    const LineIndex& index_;
    const std::function<bool()>& stopRequested_;
};

MRESULT ToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
{
    return WinSendDlgItemMsg(dialog, kFunctionListId, msg, mp1, mp2);
}

// The list box's special answers are negative 16-bit values, so the low half must become signed
// before it is compared with them.
SHORT ShortOf(MRESULT result) { return static_cast<SHORT>(SHORT1FROMMR(result)); }

std::string ItemText(std::int32_t line)
{
    const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, line);
    const std::string_view text = entry && entry->text ? std::string_view(entry->text, entry->length) : "";
    char number[16];
    const int length = std::snprintf(number, sizeof number, "%4ld ", static_cast<long>(line) + 1);
    return std::string(number, static_cast<std::size_t>(length)).append(text);
}

void FillFunctionList(HWND dialog)
{
    WaitPointer wait;
    EscPoll esc;
    ForEachFunctionDefinition(
        *g_editor.text.lines,
        [&](std::int32_t line) {
            const std::string item = ItemText(line);
            const SHORT answer = ShortOf(ToList(dialog, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str())));
            // Returning false ends the scan after the message; items already added stay in the
            // list.
            if (answer == LIT_MEMERROR || answer == LIT_ERROR) {
                ShowMessageBox(dialog, kItemAddFailedMessage, MB_ERROR, true);
                return false;
            }
            return true;
        },
        [&] { return esc.Requested(); });
}

void GoToEnteredItem(HWND dialog)
{
    const SHORT item = ShortOf(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)));
    if (item == LIT_NONE) {
        return;
    }
    // Room for the ending zero beyond the limit given to the list box. A longer item may be cut,
    // but the number stands at its start.
    char text[kItemRoom + 1] = {};
    ToList(dialog, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), kItemRoom), MPFROMP(text));
    DrawCurrentLine(g_editor.text.buffer->length);
    // Turns the displayed number back into an index from 0.
    GoToLine(ItemLineNumber(text) - 1, 0);
}

void Open(HWND dialog, MPARAM createParam)
{
    TrimSystemMenu(dialog);
    AddCopyListItem(dialog);
    PlaceDialogAsRemembered(dialog, g_editor.dialogPlaces.functionList);
    const auto* param = static_cast<const USHORT*>(PVOIDFROMMP(createParam));
    // The list is filled only when the creator passes the expected number; otherwise the dialog
    // opens empty.
    if (param != nullptr && *param == kFunctionListCreateParam) {
        FillFunctionList(dialog);
    }
}

}  // namespace

void ForEachFunctionDefinition(const LineIndex& index, const std::function<bool(std::int32_t line)>& found,
                               const std::function<bool()>& stopRequested)
{
    // The temporary adapter lives until the scan returns, so its references hold throughout.
    ScanFunctionDefinitions(IndexedLines(index, stopRequested), found);
}

MRESULT FunctionListDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog, mp2);
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kFunctionListId && SHORT2FROMMP(mp1) == LN_ENTER) {
            GoToEnteredItem(dialog);
        }
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            RememberDialogPlace(dialog, g_editor.dialogPlaces.functionList);
            WinDismissDlg(dialog, DID_OK);
        }
        return 0;
    case WM_SYSCOMMAND:
        // Only the added menu item is handled here; other system commands go on to the default
        // procedure.
        if (SHORT1FROMMP(mp1) == kCopyListItem) {
            CopyListToClipboard(g_editor.paths.currentFileName, ListItemTexts(dialog, kFunctionListId));
            return 0;
        }
        break;
    case WM_HELP:
        ShowHelpPanel(kFunctionListHelpPanel);
        return 0;
    case WM_QUIT:
    case WM_DESTROY:
        // Covers endings that don't pass through the cancel command; the default procedure still
        // gets the message.
        RememberDialogPlace(dialog, g_editor.dialogPlaces.functionList);
        break;
    default:
        break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
