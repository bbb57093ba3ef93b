// Up, Down, the page moves, the one-line scrolls and the jumps to the
// screen's and the text's edges.
#include <algorithm>

#include "core/editor_state.h"
#include "platform/gpi.h"
#include "platform/messages.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "view/cursor_movement.h"
#include "view/cursor_movement_steps.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/scrolling.h"
#include "view/view_geometry.h"

using namespace movement;

namespace {

ViewState& V() { return g_editor.view; }

std::int32_t VisibleRows() { return V().visibleRows; }

// Enters the line now at the cursor's row and takes the cursor towards the
// x it had on the line it came from.
void EnterLineAtX(std::int16_t x)
{
    // Entering comes first, because x is to be matched on the new line and not on the one just
    // left.
    EnterLine();
    MatchCursorX(static_cast<std::uint16_t>(x));
}

}  // namespace

namespace movement {

bool StepDown()
{
    // An index equal to the count is the open line after the last stored one, so there is nothing
    // below it.
    if (CurrentLineIndex() >= LineCount()) {
        return false;
    }
    LeaveLine();
    // Kept before entering the next line, which sets cursorX anew.
    const std::int16_t x = V().cursorX;
    // With 20 visible rows the cursor goes from row 18 to 19; from row 19 the text scrolls and the
    // row stays.
    if (V().cursorRow + 1 < VisibleRows()) {
        ++V().cursorRow;
    } else {
        ++V().topLine;
        ScrollViewVertically();
    }
    EnterLineAtX(x);
    return true;
}

}  // namespace movement

void CursorUp()
{
    LeaveLine();
    const std::int16_t x = V().cursorX;
    if (V().cursorRow > 0) {
        --V().cursorRow;
    } else if (V().topLine > 0) {
        --V().topLine;
        ScrollViewVertically();
    }
    // Also runs when nothing moved at the top of the text, since the line has been left and must
    // be entered again.
    EnterLineAtX(x);
}

void CursorDown() { StepDown(); }

void PageDown()
{
    const std::int32_t count = LineCount();
    if (V().topLine + VisibleRows() >= count) {
        return;  // the end of the text is in view already
    }
    LeaveLine();
    V().topLine += VisibleRows();
    if (V().topLine + VisibleRows() >= count) {
        V().topLine = count - VisibleRows();
        V().cursorRow = count - V().topLine;  // the open line
    }
    SyncVerticalBar();
    FlushKeyMessages(g_editor.windows.frame);
    EnterLineAtX(V().cursorX);
}

void PageUp()
{
    LeaveLine();
    // From topLine 7 with 20 rows the view stops at 0 and the cursor keeps its row; only a further
    // call moves it to row 0.
    if (V().topLine > 0) {
        V().topLine = std::max(V().topLine - VisibleRows(), 0);
        SyncVerticalBar();
    } else {
        V().cursorRow = 0;
    }
    FlushKeyMessages(g_editor.windows.edit);
    EnterLineAtX(V().cursorX);
}

void ScrollForwardOneLine()
{
    if (LineCount() > V().topLine + VisibleRows()) {
        LeaveLine();
        ++V().topLine;
        ScrollViewVertically();
        // The cursor's row is unchanged, so this enters the line that has scrolled into it.
        EnterLine();
    }
}

void ScrollBackOneLine()
{
    if (V().topLine > 0) {
        LeaveLine();
        --V().topLine;
        ScrollViewVertically();
        EnterLine();
    }
}

void ScreenTop()
{
    // Committing comes before any position changes; if it fails, the cursor and view stay where
    // they are.
    if (!CommitLine()) {
        return;
    }
    V().cursorColumn = 0;
    V().cursorRow = 0;
    CheckOutLine(V().topLine);
    RepaintView();
    SettleCursor();
}

void ScreenBottom()
{
    if (!CommitLine()) {
        return;
    }
    const std::int32_t count = LineCount();
    // With 20 rows and topLine 40, a text of 50 lines gives row 10, the open line, and one of 90
    // lines gives row 20.
    V().cursorRow = V().topLine + VisibleRows() > count ? count - V().topLine : VisibleRows();
    V().cursorColumn = 0;
    CheckOutLine(CurrentLineIndex());
    RepaintView();
    SettleCursor();
}

void FileTop()
{
    if (!CommitLine()) {
        return;
    }
    V().cursorRow = 0;
    V().cursorColumn = 0;
    V().topLine = 0;
    V().leftColumn = 0;
    SyncVerticalBar();
    // The bar is set directly to match the leftColumn of 0 just stored.
    WinSendMsg(g_editor.windows.horzScroll, SBM_SETPOS, MPFROMSHORT(0), 0);
    if (g_editor.flags.showLineNumbers) {
        WinFillRect(g_editor.windows.framePs, &V().lineNumberRect, SYSCLR_WINDOW);
        DrawLineNumbers();
    }
    EnterLine();
}

void FileEnd()
{
    if (!CommitLine()) {
        return;
    }
    const std::int32_t count = LineCount();
    // 50 lines and 20 rows give topLine 30 and row 20; a text of 5 lines gives topLine 0 and row
    // 5.
    V().topLine = count > VisibleRows() ? count - VisibleRows() : 0;
    SyncVerticalBar();
    V().cursorRow = count - V().topLine;  // the open line
    EnterLine();
}
