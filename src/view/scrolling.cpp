/*
 * Moves the shown text by shifting the pixels already on screen and drawing just the rows or
 * columns that came into view. The two notification handlers change topLine or leftColumn; the gap
 * to paintedTopLine or paintedLeftColumn then tells the scroll functions how far the pixels lag
 * behind. A gap as large as the window leads to a full repaint instead. The handlers take the
 * current line or the text cursor out of play before the view moves and settle it again
 * afterwards.
 */
#include "view/scrolling.h"

#include <algorithm>
#include <cstdlib>

#include "core/editor_state.h"
#include "platform/gpi.h"
#include "platform/scroll_bar.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr int kLastColumn = 255;

ViewState& V() { return g_editor.view; }

// Callers load the count once and keep the value, so that one scroll step works against one count.
std::int32_t LineCount() { return g_editor.text.lines->count.load(); }

// Counts the partly visible row as well. An edit window 100 high with cells of 20 gives 100 / 20 +
// 1 = 6, two more than visibleRows. The cell height must not be zero.
int PaintedRows()
{
    return (V().editRect.yTop - V().editRect.yBottom) / static_cast<LONG>(V().cellHeight) + 1;
}

LONG StatusStripHeight() { return g_editor.appearance.statusHeight + 3; }

// The slider position of the last queued slider message of the same kind,
// which is then dropped: dragging over a long text repaints once.
USHORT CollapseSliderMessages(ULONG msg, USHORT position)
{
    QMSG queued{};
    // Looks without removing first, so that a message with another scroll command stays queued and
    // keeps its place in the order.
    while (WinPeekMsg(g_editor.windows.hab, &queued, NULLHANDLE, msg, msg, PM_NOREMOVE)) {
        const USHORT command = SHORT2FROMMP(queued.mp2);
        if (command != SB_SLIDERTRACK && command != SB_SLIDERPOSITION) {
            break;
        }
        WinPeekMsg(g_editor.windows.hab, &queued, NULLHANDLE, msg, msg, PM_REMOVE);
        position = SHORT1FROMMP(queued.mp2);
    }
    return position;
}

}  // namespace

void ScrollViewVertically()
{
    WinSendMsg(g_editor.windows.vertScroll, SBM_SETPOS,
               MPFROMSHORT(ToBarPosition(V().topLine, CurrentVerticalScale())), 0);
    // Positive when the view moved down the text. The pixels then move up, since y grows upward
    // here.
    const auto d = static_cast<std::int16_t>(V().topLine - V().paintedTopLine);
    if (std::abs(d) >= V().visibleRows) {
        RepaintView();
        return;
    }
    const LONG cell = static_cast<LONG>(V().cellHeight);
    WinScrollWindow(g_editor.windows.edit, 0, d * cell, nullptr, nullptr, NULLHANDLE, nullptr, 0);
    ClearAboveFirstRow();
    int n = d;
    const SWP& frame = g_editor.windows.framePosition;
    const LONG screenTop = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    if (d > 0 && frame.y + StatusStripHeight() < 0) {
        // Rows hidden below the screen's edge were not on the pixels moved.
        if (g_editor.flags.showLineNumbers) {
            DrawLineNumbers();
        }
        // Adds the rows that were off screen. With frame.y at -40, a strip of 23 and cells of 16,
        // 17 pixels were hidden, so 17 / 16 = 1 more row is drawn.
        n += (-StatusStripHeight() - frame.y) / cell;
    } else if (d < 0 && frame.y + frame.cy > screenTop) {
        if (g_editor.flags.showLineNumbers) {
            DrawLineNumbers();
        }
        // The same at the screen's upper edge, where n is negative and grows in size: 40 hidden
        // pixels with cells of 16 turn -1 into -3.
        n -= (frame.y + frame.cy - screenTop) / cell;
    } else if (g_editor.flags.showLineNumbers) {
        ScrollLineNumbers(d);
    }
    const int rows = PaintedRows();
    if (std::abs(n) + 1 > rows) {
        // More rows came into view than the window holds: draw them all.
        RepaintView();
        return;
    }
    if (n < 0) {
        for (int row = 0; row < -n; ++row) {
            DrawTextRow(row);
        }
    } else {
        // Draws n + 1 rows, because the lowest one may have been cut off before the move. With 6
        // painted rows and n = 2 these are rows 3, 4 and 5.
        for (int row = rows - (n + 1); row < rows; ++row) {
            DrawTextRow(row);
        }
    }
    V().paintedTopLine = V().topLine;
}

void ScrollViewHorizontally()
{
    WinSendMsg(g_editor.windows.horzScroll, SBM_SETPOS,
               MPFROMSHORT(ToBarPosition(V().leftColumn, CurrentHorizontalScale())), 0);
    // The opposite sign to the vertical case: going from column 5 to 8 gives -3, and the pixels
    // move left by three cells.
    const auto d = static_cast<std::int16_t>(V().paintedLeftColumn - V().leftColumn);
    if (std::abs(d) >= V().visibleColumns) {
        RepaintView();
        return;
    }
    const LONG cell = static_cast<LONG>(V().cellWidth);
    WinScrollWindow(g_editor.windows.edit, d * cell, 0, nullptr, nullptr, NULLHANDLE, nullptr, 0);
    if (d < 0) {
        // The strip uncovered at the right still holds old pixels, and rows skipped below would
        // not cover them.
        RECTL strip = V().editRect;
        strip.xLeft = V().editRect.xRight + d * cell;
        WinFillRect(V().editPs, &strip, V().backColor);
    }
    const std::int32_t count = LineCount();
    for (int row = 0; row <= V().visibleRows + 1; ++row) {
        const std::int32_t line = V().topLine + row;
        // The cursor's row is left to the caller, as ShowColumn does with its closing
        // SettleCursor.
        if (row == V().cursorRow || line >= count) {
            continue;
        }
        const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, line);
        // A line of 10 bytes is still drawn at left column 10, where its end may show, but not at
        // 11.
        if (!entry || V().leftColumn > entry->length) {
            continue;
        }
        if (entry->length > 0 || (g_editor.flags.showLineEnds && V().leftColumn == 0)) {
            DrawTextRow(row);
        }
    }
    V().paintedLeftColumn = V().leftColumn;
}

void OnVerticalScroll(MPARAM mp2)
{
    // Must come before topLine changes, because the current line is found as topLine plus
    // cursorRow.
    LeaveLine();
    const std::int32_t count = LineCount();
    const int rows = V().visibleRows;
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP:
        if (V().topLine > 0) {
            --V().topLine;
        }
        ScrollViewVertically();
        EnterLine();
        return;
    case SB_LINEDOWN:
        if (V().topLine < count - rows) {
            ++V().topLine;
        }
        ScrollViewVertically();
        EnterLine();
        return;
    case SB_PAGEUP:
        if (V().topLine > 0) {
            V().topLine = std::max(V().topLine - rows, 0);
        }
        break;
    case SB_PAGEDOWN:
        // The outer max serves texts shorter than the window: 10 lines and 30 rows give -20, which
        // becomes 0.
        V().topLine = std::max(std::min(V().topLine + rows, count - rows), 0);
        break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: {
        const USHORT position = CollapseSliderMessages(WM_VSCROLL, SHORT1FROMMP(mp2));
        const LONG align = std::max<LONG>(g_editor.windows.byteAlignY, 1);
        const std::int32_t line = FromBarPosition(position, CurrentVerticalScale());
        V().topLine = std::clamp<std::int32_t>(line / align * align, 0, std::max(count, 0));
        break;
    }
    default:
        break;
    }
    SyncVerticalBar();
    // Another line is under the cursor now: keep it off a second byte and
    // show it as the current line.
    SettleCursor();
}

void OnHorizontalScroll(MPARAM mp2)
{
    RemoveTextCursor();
    std::int32_t left = V().leftColumn;
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINELEFT:
        --left;
        break;
    case SB_LINERIGHT:
        ++left;
        break;
    case SB_PAGELEFT:
        left -= V().visibleColumns;
        break;
    case SB_PAGERIGHT:
        left += V().visibleColumns;
        break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
        left = FromBarPosition(CollapseSliderMessages(WM_HSCROLL, SHORT1FROMMP(mp2)),
                               CurrentHorizontalScale());
        break;
    default:
        break;
    }
    // Keeps leftColumn + cursorColumn within the 256 bytes of the line buffer: with the cursor in
    // column 40, the view stops at 215.
    V().leftColumn = std::clamp(left, 0, kLastColumn - V().cursorColumn);
    SyncHorizontalBar();
    SettleCursor();
    PlaceTextCursor();
}
