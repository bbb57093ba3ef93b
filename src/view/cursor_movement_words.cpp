// Next and previous word.  Words are separated by the space byte alone, and
// the end of a line counts as a space, so the moves run on across lines.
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

constexpr unsigned char kSpace = ' ';
constexpr int kNotFound = -1;

ViewState& V() { return g_editor.view; }

bool IsSpace(int k) { return LineByte(k) == kSpace; }

// Brings `target` into view and puts the cursor on it.
void PlaceOn(int target)
{
    ShowColumn(target);
    V().cursorColumn = target - V().leftColumn;
    TakeCursorX();
    V().cursorYOffset = static_cast<std::int16_t>(V().cellHeight * V().cursorRow);
    DrawStatusPosition();
}

enum class Landing { LineStart, LineEnd };

// Checks out the line now at the cursor's row, with the view back at its
// column 0 and the cursor at its start or its end.
void EnterUnscrolled(Landing landing)
{
    CheckOutLine(CurrentLineIndex());
    const bool scrolled = V().leftColumn != 0;
    V().leftColumn = 0;
    V().cursorColumn = landing == Landing::LineEnd ? LineEndPosition() : 0;
    if (scrolled) {
        SyncHorizontalBar();
    }
    SettleCursor();
}

// The first byte after a space from `from` to the buffer's end; the flag
// carries over from the line before.
int ScanRight(int from, bool* spaceSeen)
{
    for (int k = from; k <= kLastBytePosition; ++k) {
        if (IsSpace(k)) {
            *spaceSeen = true;
        } else if (*spaceSeen) {
            return k;
        }
    }
    return kNotFound;
}

// The start of a word before `p` with a space between, or column 0 once a
// space was seen.
int ScanLeft(int p, bool* spaceSeen)
{
    for (;; --p) {
        if (IsSpace(p) && !*spaceSeen) {
            *spaceSeen = true;
        } else if (*spaceSeen && (p == 0 || (!IsSpace(p) && IsSpace(p - 1)))) {
            return p;
        }
        if (p == 0) {
            return kNotFound;
        }
    }
}

}  // namespace

bool MoveToNextWord()
{
    bool spaceSeen = false;
    int from = CursorBytePosition();
    for (;;) {
        const int target = ScanRight(from, &spaceSeen);
        if (target != kNotFound) {
            PlaceOn(target);
            return true;
        }
        if (CurrentLineIndex() >= LineCount()) {
            // No word left: the first visible column of the open line.
            PlaceOn(V().leftColumn);
            return false;
        }
        LeaveLine();
        if (V().cursorRow < V().visibleRows) {
            ++V().cursorRow;
        } else {
            ++V().topLine;
        }
        ScrollViewVertically();
        EnterUnscrolled(Landing::LineStart);
        from = 0;
    }
}

void NextWord() { MoveToNextWord(); }

void PreviousWord()
{
    bool spaceSeen = false;
    int p = CursorBytePosition();
    for (;;) {
        const int target = ScanLeft(p, &spaceSeen);
        if (target != kNotFound) {
            PlaceOn(target);
            return;
        }
        if (CurrentLineIndex() == 0) {
            // Column 0 of the text, scrolled into view: a cursor left of the
            // window would stand outside it with a negative column.
            PlaceOn(0);
            return;
        }
        LeaveLine();
        if (V().cursorRow > 0) {
            --V().cursorRow;
        } else {
            --V().topLine;
        }
        ScrollViewVertically();
        EnterUnscrolled(Landing::LineEnd);
        p = LineEndPosition();
    }
}
