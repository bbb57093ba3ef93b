// Left, Right, line start and line end.
#include <algorithm>

#include "core/editor_state.h"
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

// One byte left, scrolling when the cursor is in the window's first column.
void StepByteLeft()
{
    if (V().cursorColumn > 0) {
        --V().cursorColumn;
    } else {
        --V().leftColumn;
        ScrollViewHorizontally();
    }
}

// Column 0 of the line, then Down.  On the open line Down does nothing, so
// the cursor is settled here instead: it would otherwise keep the old
// column's x and leave the line undrawn as current.
void WrapToNextLine(bool flushTypeAhead)
{
    V().cursorColumn = 0;
    if (V().leftColumn > 0) {
        V().leftColumn = 0;
        ScrollViewHorizontally();
        if (flushTypeAhead) {
            FlushKeyMessages(g_editor.windows.edit);
        }
    }
    // The horizontal scroll leaves the cursor's row to us; measured from the
    // new origin so that the row is drawn where it now stands.
    ComputeCharPositions();
    DrawCurrentLine(g_editor.text.buffer->length);
    if (!StepDown()) {
        SettleCursor();
    }
}

}  // namespace

void CursorLeft()
{
    if (V().cursorColumn > 0) {
        --V().cursorColumn;
        TakeCursorX();
    } else if (V().leftColumn > 0) {
        --V().leftColumn;
        ScrollViewHorizontally();
        FlushKeyMessages(g_editor.windows.edit);
    } else {
        // Column 0 of the text: to the end of the line above, if any.
        if (V().cursorRow > 0) {
            LeaveLine();
            --V().cursorRow;
        } else if (V().topLine > 0) {
            LeaveLine();
            --V().topLine;
            ScrollViewVertically();
        } else {
            return;
        }
        CheckOutLine(CurrentLineIndex());
        const int end = LineEndPosition();
        V().cursorColumn = end - V().leftColumn;
        ShowColumn(end);
    }
    if (IsSecondByte(CursorBytePosition())) {
        StepByteLeft();
        SettleCursor();
        ShowColumn(CursorBytePosition());
    } else {
        SettleCursor();
    }
    DrawStatusPosition();
}

void CursorRight()
{
    if (CursorBytePosition() >= kLastBytePosition) {
        WrapToNextLine(false);
        DrawStatusPosition();
        return;
    }
    if (IsLeadByte(LineByte(CursorBytePosition()))) {
        ++V().cursorColumn;  // over the second byte as well
    }
    if (!g_editor.flags.cursorPastLineEnd && CursorBytePosition() >= g_editor.text.buffer->length) {
        WrapToNextLine(true);
        DrawStatusPosition();
        return;
    }
    // A lead byte at 254 brings the cursor to 255 already: it goes no further.
    V().cursorColumn = std::min(CursorBytePosition() + 1, kLastBytePosition) - V().leftColumn;
    FlushKeyMessages(g_editor.windows.edit);
    TakeCursorX();
    if (V().cursorX >= V().editRect.xRight) {
        ShowColumn(CursorBytePosition());
    }
    DrawStatusPosition();
}

void LineStart()
{
    V().cursorColumn = 0;
    if (V().leftColumn > 0) {
        V().leftColumn = 0;
        SyncHorizontalBar();
    }
    SettleCursor();
    DrawStatusPosition();
}

void LineEnd()
{
    const int end = LineEndPosition();
    if (end > CursorBytePosition()) {
        V().cursorColumn = end - V().leftColumn;
        SettleCursor();
        ShowColumn(CursorBytePosition());
    }
    DrawStatusPosition();
}
