/*
 * Translates between byte positions in the current line and x positions in the edit window, and
 * moves cursor and view so that the two agree. The measured positions in charPositions depend on
 * the buffer's bytes, the cursor's row and leftColumn, so a change to one of these makes them
 * stale until ComputeCharPositions runs. LeaveLine and EnterLine bracket a change of the current
 * line, and SettleCursor brings the cursor's x and the drawn line up to date.
 */
#include "view/view_geometry.h"

#include <cstring>

#include "core/editor_state.h"
#include "platform/gpi.h"
#include "platform/win.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/scrolling.h"

namespace {

constexpr int kLastBytePosition = 255;

ViewState& V() { return g_editor.view; }

LineBuffer& Buffer() { return *g_editor.text.buffer; }

// The view exists once the edit window has its presentation space; the
// text store calls in here before that too (and in tests without windows).
bool ViewReady()
{
    return V().editPs != NULLHANDLE && g_editor.text.buffer != nullptr &&
           g_editor.charPositions != nullptr;
}

std::string_view BufferLine() { return std::string_view(Buffer().data, Buffer().length); }

LONG PositionX(int k) { return g_editor.charPositions[k].x; }

// One column of horizontal scroll, keeping the cursor's byte position.
void StepViewRight()
{
    ++V().leftColumn;
    --V().cursorColumn;
}

void StepViewLeft()
{
    --V().leftColumn;
    ++V().cursorColumn;
}

// Moves the cursor one byte left (scrolling when it is in the first window
// column), off the second byte it stands on.
void SnapLeft()
{
    // Within the window the measured positions stay valid. Once leftColumn changes, the pixels
    // must follow and the positions be measured again.
    if (V().cursorColumn > 0) {
        --V().cursorColumn;
    } else if (V().leftColumn > 0) {
        --V().leftColumn;
        ScrollViewHorizontally();
        ComputeCharPositions();
    }
}

// Reads the measured positions, so they must be current.
void TakeCursorX() { V().cursorX = static_cast<std::int16_t>(PositionX(CursorBytePosition())); }

}  // namespace

bool IsSecondByteOf(std::string_view line, int k)
{
    const int length = static_cast<int>(line.size());
    if (k <= 0 || length == 0) {
        return false;
    }
    // Walks from the start of the line, because a second byte can have a value that is also a lead
    // byte. For 82 A0 41, k = 1 is reached right after the lead byte and gives true; for k = 2 the
    // walk steps over the pair and gives false.
    for (int i = 0;;) {
        if (IsLeadByte(static_cast<unsigned char>(line[static_cast<std::size_t>(i)]))) {
            ++i;
        }
        if (i == k) {
            return true;
        }
        ++i;
        if (i >= k || i >= length) {
            return false;
        }
    }
}

bool IsSecondByte(int k) { return IsSecondByteOf(BufferLine(), k); }

std::int32_t CurrentLineIndex() { return V().topLine + V().cursorRow; }

int CursorBytePosition() { return V().leftColumn + V().cursorColumn; }

LONG RowBaseline(int row)
{
    // With the top at 400 and cells of 16, row 2 has its baseline at 400 - 48 = 352.
    return V().editRect.yTop - static_cast<LONG>(V().cellHeight) * (row + 1);
}

// Scrolled-off bytes get an x left of the window: ten columns of width 8 start the string at -80.
LONG RowStartX() { return V().editRect.xLeft - static_cast<LONG>(V().cellWidth) * V().leftColumn; }

void TakeEditMetrics()
{
    WinQueryWindowRect(g_editor.windows.edit, &V().editRect);
    const RECTL& r = V().editRect;
    const auto cellHeight = static_cast<LONG>(V().cellHeight);
    const auto cellWidth = static_cast<LONG>(V().cellWidth);
    if (cellHeight > 0) {
        // One cell is held back for a partly visible row: height 100 with cells of 20 gives 4. A
        // window lower than one cell gives 0, as a negative count would wrap in the unsigned
        // field.
        const LONG rows = (r.yTop - cellHeight - r.yBottom) / cellHeight;
        V().visibleRows = static_cast<std::uint16_t>(rows > 0 ? rows : 0);
    }
    if (cellWidth > 0) {
        V().visibleColumns = static_cast<std::uint16_t>((r.xRight - r.xLeft) / cellWidth);
    }
}

void ComputeCharPositions()
{
    if (!ViewReady()) {
        return;
    }
    LineBuffer& buffer = Buffer();
    // Gives positions past the line's end an x too, and keeps bytes left from a longer line out of
    // the measurement. The length must not exceed kLineBufferSize, or the unsigned difference
    // wraps.
    std::memset(buffer.data + buffer.length, ' ', kLineBufferSize - buffer.length);
    const POINTL start{RowStartX(), RowBaseline(V().cursorRow)};
    GpiQueryCharStringPosAt(V().editPs, &start, 0, kLineBufferSize, buffer.data, nullptr,
                            g_editor.charPositions);
}

void SettleCursor()
{
    if (!ViewReady()) {
        return;
    }
    ComputeCharPositions();
    if (IsSecondByte(CursorBytePosition())) {
        SnapLeft();
    }
    DrawCurrentLineHighlighted();
    TakeCursorX();
    if (!g_editor.flags.showLineNumbers) {
        DrawStatusPosition();
    }
}

void ShowColumn(int k)
{
    if (!ViewReady()) {
        return;
    }
    const LONG right = V().editRect.xRight;
    if (PositionX(k) >= right) {
        // Only columns and positions change in the loop; the pixels move once afterwards. With
        // cells of 8, an edge at 640 and x = 680, six single steps bring x to 632. A second byte
        // needs a double step, so that the view moves by the whole character.
        while (k < kCharPositionCount - 1 && PositionX(k) >= right) {
            if (IsSecondByte(k)) {
                StepViewRight();
            }
            StepViewRight();
            ComputeCharPositions();
        }
        ScrollViewHorizontally();
        ComputeCharPositions();
    } else if (PositionX(k) < 0) {
        // LeftColumn never goes below 0.
        while (k < kCharPositionCount - 1 && PositionX(k) < 0 && V().leftColumn > 0) {
            StepViewLeft();
            if (IsSecondByte(k) && V().leftColumn > 0) {
                StepViewLeft();
            }
            ComputeCharPositions();
        }
        ScrollViewHorizontally();
        ComputeCharPositions();
    }
    SettleCursor();
}

void MatchCursorX(std::uint16_t x)
{
    if (!ViewReady() || V().cursorX == static_cast<std::int16_t>(x)) {
        return;
    }
    // Either walk stops at the first byte position that reaches or passes x. With cells of 8 and x
    // = 30, a cursor coming from 16 stops at 32 and one coming from 48 stops at 24.
    if (V().cursorX < x) {
        // The cursor byte position stops at 255: entry 256 is the end
        // point of the line, not a byte.
        if (V().cursorColumn != 0) {
            while (V().cursorX < x && CursorBytePosition() < kLastBytePosition) {
                ++V().cursorColumn;
                TakeCursorX();
            }
        }
    } else {
        while (V().cursorX > x) {
            if (V().cursorColumn > 0 && CursorBytePosition() < kCharPositionCount - 1) {
                --V().cursorColumn;
            } else if (V().leftColumn > 0) {
                --V().leftColumn;
                ScrollViewHorizontally();
                ComputeCharPositions();
            } else {
                break;
            }
            TakeCursorX();
        }
    }
    if (IsSecondByte(CursorBytePosition())) {
        // Successive landings on a second byte go to the left and to the right in turn, so that
        // repeated vertical moves do not drift one way. At the last byte position there is nothing
        // to the right, so the cursor goes left.
        V().snapAlternate ^= 1;
        if (V().snapAlternate == 1 || CursorBytePosition() >= kLastBytePosition) {
            SnapLeft();
        } else {
            ++V().cursorColumn;
        }
    }
    TakeCursorX();
    if (!g_editor.flags.showLineNumbers) {
        DrawStatusPosition();
    }
}

void EnterLine()
{
    CheckOutLine(CurrentLineIndex());
    SettleCursor();
}

// Call it before topLine or cursorRow changes, and EnterLine after. A dirty buffer is committed
// even when there is no view yet; just the drawing waits for one.
void LeaveLine()
{
    if (g_editor.text.buffer == nullptr) {
        return;
    }
    if (Buffer().dirty) {
        CommitLine();
    }
    if (ViewReady()) {
        DrawCurrentLine(Buffer().length);
    }
}

void PlaceTextCursor()
{
    const HWND edit = g_editor.windows.edit;
    V().cursorYOffset = static_cast<std::int16_t>(V().cellHeight * V().cursorRow);
    // Uses the x last taken, so SettleCursor or MatchCursorX has to run first. The y equals
    // RowBaseline of the cursor's row.
    WinCreateCursor(edit, V().cursorX,
                    V().editRect.yTop - static_cast<LONG>(V().cellHeight) - V().cursorYOffset, 0,
                    static_cast<LONG>(V().cellHeight), CURSOR_FLASH, nullptr);
    WinShowCursor(edit, TRUE);
}

void RemoveTextCursor()
{
    WinShowCursor(g_editor.windows.edit, FALSE);
    WinDestroyCursor(g_editor.windows.edit);
}
