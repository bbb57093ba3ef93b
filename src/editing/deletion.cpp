/*
 * Deletes within the cursor line by editing the shared line buffer in place. A command checks
 * Ready, takes the cursor's byte position p, chooses a byte range, lets RemoveBytes close the gap,
 * and moves the cursor before the line is redrawn. p can exceed the line's length, since the
 * cursor may stand in virtual space, so each command treats that case apart. The word and
 * rest-of-line commands commit the buffer before removing anything and give up if that fails;
 * DELETE and BACK SPACE on single characters do not.
 */
#include "editing/deletion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "editing/line_breaking.h"
#include "editing/line_edits.h"
#include "editing/line_operations.h"
#include "store/line_buffer.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

LineBuffer& Buffer() { return *g_editor.text.buffer; }

unsigned char ByteAt(int k) { return static_cast<unsigned char>(Buffer().data[k]); }

bool IsSpaceAt(int k) { return ByteAt(k) == ' '; }

// Buffer() dereferences without a check, so every command has to pass this test before it touches
// the buffer.
bool Ready() { return g_editor.text.buffer != nullptr && !CurrentLineLocked(); }

// Removes bytes from..to-1 of the buffer and wipes the cells they leave.
void RemoveBytes(int from, int to)
{
    LineBuffer& buffer = Buffer();
    // The ranges overlap, hence memmove. `to` must not exceed the length, or the byte count would
    // wrap to a huge value.
    std::memmove(buffer.data + from, buffer.data + to, static_cast<std::size_t>(buffer.length - to));
    buffer.length = static_cast<std::uint16_t>(buffer.length - (to - from));
    buffer.dirty = 1;
    BlankFreedCells(to - from);
}

// p counts from the start of the line, the cursor column from the left edge of the view: p 30 with
// leftColumn 40 gives -10. RefreshCursorLine must follow to bring the column back into view.
void MoveCursorTo(int p) { g_editor.view.cursorColumn = p - g_editor.view.leftColumn; }

// Start of the run of spaces that ends right before p (p when there is none).
int SpaceRunStart(int p)
{
    while (p > 0 && IsSpaceAt(p - 1)) {
        --p;
    }
    return p;
}

// With auto-indent, BACK SPACE over spaces goes back to the indentation of
// the nearest line above whose word start lies before the cursor.
int IndentationAbove(int p)
{
    for (std::int32_t line = CurrentLineIndex() - 1; line >= 0; --line) {
        const int w = IndentationColumn(CommittedLine(line), p);
        // 0 means no word start was found, and a start at p itself would move nothing; in both
        // cases the search goes on to the line above.
        if (w > 0 && w < p) {
            return w;
        }
    }
    return 0;
}

bool IsLetterOrDigit(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The operators and openers that end a word.
bool IsOperatorStop(unsigned char c) { return std::string_view("({'\"=[+-*/").find(static_cast<char>(c)) != std::string_view::npos; }
bool IsWordEnd(unsigned char c) { return c == ' ' || c == '\t' || IsOperatorStop(c); }
bool IsNextWordStart(unsigned char c)
{
    return IsLetterOrDigit(c) || IsLeadByte(c) || c == ',' || c == '.' || IsOperatorStop(c);
}

// Where delete-next-word stops, scanning whole characters from p; nothing
// when it reaches the line's end.
std::optional<int> NextWordStop(int p)
{
    // First looks for the end of the word at p, then for the start of the next one. From 0, "foo
    // bar" stops at 5, past both spaces; "a+b" stops at 1, before the operator. A single space
    // directly before a letter or digit also stops it, so "foo bar" gives 3.
    const int length = Buffer().length;
    bool pastWordEnd = false;
    for (int i = p; i < length;) {
        const unsigned char c = ByteAt(i);
        if (pastWordEnd) {
            if (IsNextWordStart(c)) {
                return i;
            }
        } else if (IsWordEnd(c)) {
            // An operator glued to the next word stays with it.
            if (i != p && i + 1 < length && IsLetterOrDigit(ByteAt(i + 1))) {
                return i;
            }
            pastWordEnd = true;
        }
        // Steps over both bytes of a double-byte character, whose second byte can have the value
        // of '[' and would otherwise pass for an operator.
        i += IsLeadByte(c) && i + 1 < length ? 2 : 1;
    }
    return std::nullopt;
}

}  // namespace

void DeleteAtCursor()
{
    if (!Ready()) {
        return;
    }
    const int p = CursorBytePosition();
    const int length = Buffer().length;
    if (length > 0 && p < length) {
        // A lead byte takes its second byte along, unless it is the last byte of the line.
        RemoveBytes(p, IsLeadByte(ByteAt(p)) && p + 1 < length ? p + 2 : p + 1);
    } else if (length > 0) {
        JoinWithNextLine();
    } else {
        // An empty line is removed whole instead of being joined with the next.
        const std::int32_t k = CurrentLineIndex();
        if (!CommitLine()) {
            return;
        }
        if (RemoveLine(k)) {
            RefreshScrollBars();
        }
        RepaintView();
    }
    SettleCursor();
}

void DeleteBeforeCursor()
{
    if (!Ready()) {
        return;
    }
    const int p = CursorBytePosition();
    const int length = Buffer().length;
    if (p > 0 && length > 0 && p <= length) {
        const int spacesFrom = SpaceRunStart(p);
        int from = 0;
        // Needs at least two spaces before the cursor. With p at 8 after "ab" and six spaces, a
        // word start at 4 above gives 4; with none above, the maximum gives 2, so the "ab" is
        // never touched.
        if (g_editor.flags.autoIndent && spacesFrom < p - 1) {
            from = std::max(spacesFrom, IndentationAbove(p));
        } else {
            from = IsSecondByte(p - 1) ? p - 2 : p - 1;
        }
        RemoveBytes(from, p);
        MoveCursorTo(from);
        RefreshCursorLine();
    } else if (p == 0 && CurrentLineIndex() > 0) {
        JoinWithPreviousLine();
    } else if (p == 0) {
        DrawStatusPosition();
    } else {
        // In virtual space there is nothing to delete; the cursor only returns to the line's end,
        // which is column 0 on an empty line.
        MoveCursorTo(length);
        RefreshCursorLine();
    }
}

void DeleteToLineEnd()
{
    if (!Ready()) {
        return;
    }
    const int p = CursorBytePosition();
    // The length is tested first, so a call with nothing to delete does not commit.
    if (Buffer().length <= p || !CommitLine()) {
        return;
    }
    RemoveBytes(p, Buffer().length);
    RefreshCursorLine();
}

void DeleteWordBefore()
{
    if (!Ready()) {
        return;
    }
    const int p = CursorBytePosition();
    const int length = Buffer().length;
    if (p == 0) {
        return;
    }
    if (p > length) {
        MoveCursorTo(length);
        RefreshCursorLine();
        return;
    }
    // The run of spaces, or of other bytes, that ends right before p.
    const bool spaces = IsSpaceAt(p - 1);
    // In "ab  cd", p 4 removes the two spaces and p 6 removes "cd", so a word and the spaces after
    // it take two calls. Going byte by byte is enough, as a space is never the second byte of a
    // CP932 character.
    int from = p;
    while (from > 0 && IsSpaceAt(from - 1) == spaces) {
        --from;
    }
    if (!CommitLine()) {
        return;
    }
    RemoveBytes(from, p);
    MoveCursorTo(from);
    RefreshCursorLine();
}

void DeleteToNextWord()
{
    if (!Ready()) {
        return;
    }
    const int p = CursorBytePosition();
    if (p >= Buffer().length) {
        if (CommitLine()) {
            JoinWithNextLine();
            RefreshCursorLine();
        }
        return;
    }
    const std::optional<int> stop = NextWordStop(p);
    if (!stop) {
        // Commits and refreshes by itself, so nothing more is done here.
        DeleteToLineEnd();
        return;
    }
    if (!CommitLine()) {
        return;
    }
    RemoveBytes(p, *stop);
    RefreshCursorLine();
}
