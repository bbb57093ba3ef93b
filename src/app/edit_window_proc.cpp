// The edit window: the hub that paints the text, takes the mouse, the input
// method and dropped files, and the editor's own messages.
#include <algorithm>
#include <string>

#include "core/editor_state.h"
#include "app/file_path_query.h"
#include "app/main_menu.h"
#include "app/settings_file.h"
#include "app/shutdown.h"
#include "core/user_messages.h"
#include "app/window_procs.h"
#include "tools/pipe_shell.h"
#include "commands/keyboard_dispatch.h"
#include "platform/dos.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "platform/drag_drop.h"
#include "platform/file_dialog.h"
#include "platform/input_method.h"
#include "platform/mouse.h"
#include "editing/marking.h"
#include "store/file_loading.h"
#include "view/scrolling.h"
#include "store/file_saving.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/load_warnings.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"
#include "view/go_to_line.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/store_listener.h"
#include "view/view_geometry.h"

namespace {

constexpr int kLastColumn = 255;
constexpr int kMinimumRows = 2;

ViewState& V() { return g_editor.view; }

std::int32_t LineCount() { return g_editor.text.lines ? g_editor.text.lines->count.load() : 0; }

void OnCreate(HWND hwnd)
{
    g_editor.windows.edit = hwnd;
    g_editor.windows.borderWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    WinEnableInputMethod(hwnd, TRUE);
    WinAcceptDrops(hwnd, TRUE);
    LoadSettings(hwnd);
    const StartPosition& start = g_editor.startPosition;
    if (start.line != 0 || start.column != 0) {
        WinPostMsg(hwnd, UM_GOTOPOSITION, static_cast<MPARAM>(static_cast<ULONG>(start.line)),
                   static_cast<MPARAM>(static_cast<ULONG>(start.column)));
    }
}

void OnSize(HWND hwnd, MPARAM mp2)
{
    LONG width = SHORT1FROMMP(mp2);
    LONG height = SHORT2FROMMP(mp2);
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, width, height, SWP_SIZE | SWP_MOVE);
    TakeEditMetrics();
    // Fewer than two rows make every vertical move a scroll: grow back.
    const LONG cell = static_cast<LONG>(V().cellHeight);
    while (cell > 0 && V().visibleRows < kMinimumRows) {
        height += cell;
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, width, height, SWP_SIZE | SWP_MOVE);
        TakeEditMetrics();
    }
    RefreshScrollBars();
}

void OnFocus(MPARAM mp2)
{
    if (mp2 != FALSE) {
        PlaceTextCursor();
        return;
    }
    CommitLine();
    g_editor.editWindow.focusClick = false;
    RemoveTextCursor();
}

void OnPaint()
{
    RemoveTextCursor();
    RepaintView();
    SettleCursor();
    PlaceTextCursor();
}

// The cell under a point of the edit window: the row below the text's end
// is the open line's row at most, the byte position at most 255.
void CellAt(MPARAM mp1, std::int32_t* row, std::int32_t* column)
{
    const auto x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const auto y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const LONG cellHeight = std::max<LONG>(static_cast<LONG>(V().cellHeight), 1);
    const LONG cellWidth = std::max<LONG>(static_cast<LONG>(V().cellWidth), 1);
    *row = std::max<LONG>(0, (V().editRect.yTop - 1 - y) / cellHeight);
    *row = std::min(*row, std::max(LineCount() - V().topLine, 0));
    *column = std::max<LONG>(0, (x - V().editRect.xLeft) / cellWidth);
    *column = std::min(*column, kLastColumn - V().leftColumn);
}

void MoveCursorToCell(MPARAM mp1)
{
    std::int32_t row = 0;
    std::int32_t column = 0;
    CellAt(mp1, &row, &column);
    LeaveLine();
    V().cursorRow = row;
    V().cursorColumn = column;
    EnterLine();
    PlaceTextCursor();
}

void OnButton1Click(MPARAM mp1)
{
    CommitLine();
    if (!g_editor.editWindow.focusClick) {
        // The first click after the focus came back only takes the focus.
        g_editor.editWindow.focusClick = true;
        return;
    }
    MoveCursorToCell(mp1);
}

// Puts the cursor on the pointer's cell and extends the mark there.
void CursorToPointer(MPARAM mp1)
{
    std::int32_t row = 0;
    std::int32_t column = 0;
    CellAt(mp1, &row, &column);
    V().cursorRow = row;
    V().cursorColumn = column;
}

void OnMotionStart(HWND hwnd, MPARAM mp1)
{
    g_editor.editWindow.dragging = true;
    CommitLine();
    LeaveLine();
    WinSetCapture(HWND_DESKTOP, hwnd);
    CursorToPointer(mp1);
    EnterLine();
    if (!g_editor.flags.markActive) {
        StartMark();
    }
}

// One step of scrolling while the pointer is dragged outside the text: a
// step per pointer move, so a drag past the end does not run through a
// whole large file at once.
bool AutoScrollStep(MPARAM mp1)
{
    const auto x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const auto y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const RECTL& r = V().editRect;
    if (x < r.xLeft && V().leftColumn > 0) {
        --V().leftColumn;
        ScrollViewHorizontally();
        return true;
    }
    if (x >= r.xRight && V().leftColumn + V().visibleColumns < kLastColumn + 1) {
        ++V().leftColumn;
        ScrollViewHorizontally();
        return true;
    }
    if (y >= r.yTop && V().topLine > 0) {
        --V().topLine;
        ScrollViewVertically();
        return true;
    }
    if (y < r.yBottom && V().topLine + V().visibleRows < LineCount()) {
        ++V().topLine;
        ScrollViewVertically();
        return true;
    }
    return false;
}

void OnDragMove(MPARAM mp1)
{
    LeaveLine();
    AutoScrollStep(mp1);
    CursorToPointer(mp1);
    CheckOutLine(CurrentLineIndex());
    // Settled first (off a second byte, in the current-line colour), so
    // that the mark is painted over the cursor line too, as the Shift keys
    // leave it.
    SettleCursor();
    ExtendMark();
    PaintMarkRows(0, V().visibleRows + 1);
    PlaceTextCursor();
}

void OnMotionEnd()
{
    g_editor.editWindow.dragging = false;
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    ShowBlockMenuPopup();
}

void OnButton2Click()
{
    if (g_editor.flags.markActive) {
        ReleaseMark();
        PlaceTextCursor();
    }
    if (!g_editor.flags.menuBarShown) {
        RemoveTextCursor();
        ShowMainMenuPopup();
    }
}

MRESULT OnDragOver(MPARAM mp1)
{
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    if (!DrgAccessDraginfo(info)) {
        return MPFROM2SHORT(DOR_NODROPOP, 0);
    }
    DrgFreeDraginfo(info);
    return MPFROM2SHORT(DOR_DROP, DO_MOVE);
}

// Opens the first dropped file: its directory and name joined.  Names are
// taken with their lengths, never into fixed buffers.
void OnDrop(HWND hwnd, MPARAM mp1)
{
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    if (!DrgAccessDraginfo(info)) {
        return;
    }
    PDRAGITEM item = info->hwndSource == hwnd ? nullptr : DrgQueryDragitemPtr(info, 0);
    std::string path;
    if (item != nullptr) {
        std::string container(kFileDialogNameSize, '\0');
        std::string target(kFileDialogNameSize, '\0');
        const ULONG containerLength = DrgQueryStrName(item->hstrContainerName, container.size(), container.data());
        const ULONG targetLength = DrgQueryStrName(item->hstrTargetName, target.size(), target.data());
        if (containerLength > 0) {
            path = container.substr(0, containerLength) + target.substr(0, targetLength);
        }
    }
    DrgFreeDraginfo(info);
    if (!path.empty()) {
        OpenFileByName(path.c_str());
        WinSetFocus(HWND_DESKTOP, hwnd);
    }
}

void OnGoToPosition(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const auto line = static_cast<std::int32_t>(static_cast<LONG>(LONGFROMMP(mp1)));
    const auto column = static_cast<std::int32_t>(static_cast<LONG>(LONGFROMMP(mp2)));
    if (line >= 0 && line < LineCount()) {
        WinSetWindowPos(g_editor.windows.frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
        RemoveTextCursor();
        // What was typed on the current line is kept before the view moves.
        LeaveLine();
        GoToLine(line, std::clamp(column, 0, kLastColumn));
        PlaceTextCursor();
        WinSetFocus(HWND_DESKTOP, hwnd);
    } else if (line >= 0 && g_editor.text.indexingActive.load()) {
        // The indexer has not reached the line yet.  Keeping the request,
        // instead of posting it again after a pause, leaves the window
        // thread free however many requests arrive.
        EditWindowState& state = g_editor.editWindow;
        state.positionPending = true;
        state.pendingLine = line;
        state.pendingColumn = column;
    }
}

// Indexing is done: the position asked for meanwhile, if any, is taken now
// or dropped when the text is shorter.
void TakePendingPosition(HWND hwnd)
{
    EditWindowState& state = g_editor.editWindow;
    if (!state.positionPending) {
        return;
    }
    state.positionPending = false;
    OnGoToPosition(hwnd, MPFROMLONG(state.pendingLine), MPFROMLONG(state.pendingColumn));
}

// MLM_QUERYSEL: the product of a marked corner's column and line (both from
// 1), 0 without a mark.
MRESULT MarkCorner(MPARAM which)
{
    if (!g_editor.flags.markActive) {
        return 0;
    }
    const MarkState& m = g_editor.mark;
    if (which == 1) {
        return static_cast<MRESULT>((m.anchorColumn + 1) * (m.anchorLine + 1));
    }
    if (which == 2) {
        return static_cast<MRESULT>((m.endColumn + 1) * (m.endLine + 1));
    }
    return 0;
}

void SetColorAndRepaint(LONG* color, MPARAM mp1)
{
    *color = static_cast<LONG>(LONGFROMMP(mp1));
    RepaintView();
    SettleCursor();
}

MRESULT OnConvertPosition(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!g_editor.flags.convertAtCursor) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    auto* rect = static_cast<RECTL*>(PVOIDFROMMP(mp1));
    rect->xLeft = g_editor.charPositions[CursorBytePosition()].x;
    rect->yBottom = RowBaseline(V().cursorRow);
    rect->xRight = rect->xLeft + static_cast<LONG>(V().cellWidth);
    rect->yTop = rect->yBottom + static_cast<LONG>(V().cellHeight);
    return 1;
}

}  // namespace

MRESULT EditWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        OnCreate(hwnd);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SIZE:
        OnSize(hwnd, mp2);
        return 0;
    case WM_SETFOCUS:
        OnFocus(mp2);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CHAR:
        KeyDispatch(mp1, mp2);
        return 1;
    case WM_MOUSEMOVE:
        if (g_editor.editWindow.dragging) {
            OnDragMove(mp1);
        }
        WinSetPointer(HWND_DESKTOP, IndexingProgressShown()
                                        ? WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE)
                                        : g_editor.windows.textPointer);
        return 1;
    case WM_BUTTON1CLICK:
        OnButton1Click(mp1);
        return 0;
    case WM_BUTTON1MOTIONSTART:
        OnMotionStart(hwnd, mp1);
        return 1;
    case WM_BUTTON1MOTIONEND:
        OnMotionEnd();
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON2CLICK:
        OnButton2Click();
        return 0;
    case DM_DRAGOVER:
        return OnDragOver(mp1);
    case DM_DROP:
        // The text in hand is offered for saving first; a refusal stops.
        if (WinSendMsg(hwnd, UM_QUERYSAVE, 0, 0) != 0) {
            OnDrop(hwnd, mp1);
        }
        return 0;
    case WM_QUERYCONVERTPOS:
        return OnConvertPosition(hwnd, msg, mp1, mp2);
    case MLM_QUERYSEL:
        return MarkCorner(mp1);
    case MLM_QUERYUNDO:
        return UndoJournal() != nullptr && UndoJournal()->count > 0 ? 1 : 0;
    case MLM_QUERYFONT:
        *static_cast<FATTRS*>(PVOIDFROMMP(mp1)) = g_editor.appearance.editorFont;
        return 1;
    case MLM_SETTEXTCOLOR:
        SetColorAndRepaint(&V().textColor, mp1);
        return 1;
    case MLM_SETBACKCOLOR:
        SetColorAndRepaint(&V().backColor, mp1);
        return 1;
    case MLM_QUERYTEXTCOLOR:
        return static_cast<MRESULT>(static_cast<ULONG>(V().textColor));
    case MLM_QUERYBACKCOLOR:
        return static_cast<MRESULT>(static_cast<ULONG>(V().backColor));
    case WM_QUIT:
        SaveSettingsAndRelease();
        WinPostMsg(g_editor.windows.frame, WM_QUIT, 0, 0);
        return 1;
    case UM_GOTOPOSITION:
        OnGoToPosition(hwnd, mp1, mp2);
        return 1;
    case UM_QUERYFILEPATH:
        return AnswerFilePathQuery();
    case UM_INDEXDONE:
        EndIndexerProgress(static_cast<std::uint32_t>(mp1));
        RefreshScrollBars();
        WinInvalidateRect(g_editor.windows.frame, nullptr, TRUE);
        ShowLoadWarnings(static_cast<std::uint32_t>(mp1));
        TakePendingPosition(hwnd);
        return 0;
    case UM_SHELLOUTPUT:
        TakeShellOutput();
        return 0;
    case UM_INDEXROOM:
        ServeIndexerRoom();
        return 0;
    case UM_INDEXPROGRESS:
        ServeIndexerProgress(static_cast<std::uint32_t>(mp1), static_cast<std::uint32_t>(mp2));
        return 0;
    case UM_QUERYSAVE:
        // Every sender stops on 0, so Cancel (and Esc with it) backs out
        // rather than answering No and letting the edits go.
        return OfferToSaveModifiedText() ? 1 : 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
