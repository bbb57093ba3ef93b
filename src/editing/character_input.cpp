/*
 * Edits the current line's buffer for typed characters, spaces and tabs, and switches insert mode.
 * Positions are byte offsets into the line, which holds at most 255 bytes. Typing checks the room
 * first, then fills or opens a gap, stores the bytes, marks the change and moves the cursor. The
 * helpers use the line buffer without a null test, so the editing commands make that test before
 * calling them.
 */
#include "editing/character_input.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/refusals.h"
#include "platform/win.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "view/painting.h"
#include "view/view_geometry.h"

namespace {

constexpr int kMaxLineLength = 255;
constexpr char kSpace = ' ';
constexpr ULONG kLineTooLongMessage = 30;

LineBuffer& Buffer() { return *g_editor.text.buffer; }

// Bytes at or beyond the line's end are spaces.
bool LeadByteAt(int k)
{
    return k < Buffer().length && IsLeadByte(static_cast<unsigned char>(Buffer().data[k]));
}

// Opens a gap of n bytes at p, shifting the rest of the line right.
void OpenGap(int p, int n)
{
    // The two ranges can overlap, hence memmove. p must not lie beyond the length, or the byte
    // count would go negative and turn huge in the cast. The gap keeps its old bytes until the
    // caller fills it.
    LineBuffer& buffer = Buffer();
    std::memmove(buffer.data + p + n, buffer.data + p, static_cast<std::size_t>(buffer.length - p));
    buffer.length = static_cast<std::uint16_t>(buffer.length + n);
}

void MarkChanged()
{
    Buffer().dirty = 1;
    // The status line is redrawn only when the text goes from unmodified to modified, not at each
    // key.
    if (!g_editor.text.documentModified) {
        g_editor.text.documentModified = true;
        DrawStatusLine();
    }
}

void PlaceCursorAt(int p)
{
    // The view keeps the column relative to its left edge: byte 90 with leftColumn 80 gives 10.
    g_editor.view.cursorColumn = p - g_editor.view.leftColumn;
    RefreshCursorLine();
}

void ShowLineTooLong() { ShowMessageBox(g_editor.windows.frame, kLineTooLongMessage, MB_ERROR, true); }

// Stores ch at p and answers the position after it.
int StoreCharacter(std::uint16_t ch, int p, int n)
{
    char* data = Buffer().data;
    const bool overwrite = !g_editor.flags.insertMode;
    if (n == 1) {
        // Overwriting half of a double-byte character blanks its orphan.
        if (overwrite && LeadByteAt(p)) {
            data[p + 1] = kSpace;
        }
        data[p] = static_cast<char>(ch);
        return p + 1;
    }
    // A double-byte character starting under our second byte loses its
    // second half; one starting at p is replaced whole.
    if (overwrite && !LeadByteAt(p) && LeadByteAt(p + 1) && p + 2 <= kMaxLineLength) {
        data[p + 2] = kSpace;
    }
    // The low byte comes first in the line: 0xA082 is stored as 82 A0.
    data[p] = static_cast<char>(ch & 0xFF);
    data[p + 1] = static_cast<char>(ch >> 8);
    return p + 2;
}

}  // namespace

// Sounds the warning and counts the refusal itself when it answers true, so a caller only has to
// return.
bool CurrentLineLocked()
{
    if (IndexerRunning() && Buffer().openLine) {
        RefuseWithAlarm(WA_WARNING);
        return true;
    }
    return false;
}

void RefreshCursorLine()
{
    SettleCursor();
    ShowColumn(CursorBytePosition());
    DrawStatusPosition();
}

void InsertCharacter(std::uint16_t character)
{
    if (g_editor.text.buffer == nullptr || CurrentLineLocked()) {
        return;
    }
    LineBuffer& buffer = Buffer();
    const int p = CursorBytePosition();
    const int n = character < 0x100 ? 1 : 2;
    const int length = buffer.length;
    const bool insert = g_editor.flags.insertMode;
    // Inserting inside the line moves its end by n. With 254 bytes and the cursor at 10, a
    // one-byte character fits (255) and a two-byte one does not (256), though overwriting with it
    // would.
    if (p + n > kMaxLineLength || (insert && p < length && length + n > kMaxLineLength)) {
        RefuseWithAlarm(WA_WARNING);
        PlaceCursorAt(p);
        return;
    }
    if (length < p) {
        // The cursor stood in virtual space: the gap becomes spaces.
        std::memset(buffer.data + length, kSpace, static_cast<std::size_t>(p - length));
        buffer.length = static_cast<std::uint16_t>(p);
    } else if (insert && length > 0) {
        OpenGap(p, n);
    }
    const int after = StoreCharacter(character, p, n);
    MarkChanged();
    // After OpenGap the length already covers the character; this extends it for a character
    // stored at the end in overwrite mode, after virtual space or on an empty line.
    if (buffer.length < after) {
        buffer.length = static_cast<std::uint16_t>(after);
    }
    PlaceCursorAt(after);
}

void SpaceCommand()
{
    if (g_editor.text.buffer == nullptr) {
        return;
    }
    const int p = CursorBytePosition();
    const int length = Buffer().length;
    // Tested before InsertCharacter, which would refuse the full line with the alarm alone and
    // show no message.
    if (g_editor.flags.insertMode && p < length && length + 1 > kMaxLineLength) {
        ShowLineTooLong();
        return;
    }
    InsertCharacter(kSpace);
    DrawStatusPosition();
}

void TabCommand()
{
    const int width = g_editor.flags.tabCount;
    if (g_editor.text.buffer == nullptr || width < 1) {
        return;
    }
    LineBuffer& buffer = Buffer();
    const int p = CursorBytePosition();
    // The last stop is the last byte a line can hold.
    const int stop = std::min((p / width + 1) * width, kMaxLineLength);
    // With width 8, position 10 goes to stop 16, six spaces on; position 250 would go to 256 but
    // is held at 255, five on.
    const int spaces = stop - p;
    if (g_editor.flags.insertMode && p < buffer.length && spaces > 0) {
        if (CurrentLineLocked()) {
            return;
        }
        if (buffer.length + spaces > kMaxLineLength) {
            ShowLineTooLong();
            return;
        }
        OpenGap(p, spaces);
        std::memset(buffer.data + p, kSpace, static_cast<std::size_t>(spaces));
        buffer.dirty = 1;
    }
    // In overwrite mode, or at or past the line's end, only the cursor moves and no spaces are
    // stored.
    PlaceCursorAt(p + spaces);
}

void ToggleInsertMode()
{
    g_editor.flags.insertMode = !g_editor.flags.insertMode;
    DrawStatusLine();
}

void InsertKeyToggle() { ToggleInsertMode(); }
