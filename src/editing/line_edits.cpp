/*
 * Reads and changes whole lines by number, wherever the cursor is. Reading takes the committed
 * bytes from the line index, while writing goes through the one line buffer: CommitInto checks the
 * line out, overwrites the buffer and commits it. The buffer is then left on that line, not the
 * cursor's, so a run of edits has to end by checking out the cursor's line again, as ShowCursorAt
 * does.
 */
#include "editing/line_edits.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/editor_state.h"
#include "core/key_messages.h"
#include "platform/keyboard.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

// Commits `bytes` through the line buffer into line i.
bool CommitInto(std::int32_t i, std::string_view bytes)
{
    LineBuffer* buffer = g_editor.text.buffer;
    // The commit goes to the current line, which follows from topLine and cursorRow, so the row is
    // pointed at line i for the moment: topLine 100 and i 103 give row 3. It may lie outside the
    // view and is restored on failure too.
    const std::int32_t savedRow = g_editor.view.cursorRow;
    g_editor.view.cursorRow = i - g_editor.view.topLine;
    CheckOutLine(i);
    // Bytes past the limit are dropped silently; longer text has to go through WrapIntoLines
    // first.
    const std::size_t length = std::min<std::size_t>(bytes.size(), kMaxLineBytes);
    if (length > 0) {
        std::memcpy(buffer->data, bytes.data(), length);
    }
    buffer->length = static_cast<std::uint16_t>(length);
    buffer->dirty = 1;
    const bool committed = CommitLine();
    g_editor.view.cursorRow = savedRow;
    return committed;
}

}  // namespace

// Returns a copy, empty for a missing entry. Typing still in the line buffer is not seen until it
// is committed.
std::string CommittedLine(std::int32_t i)
{
    const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, i);
    if (!entry || entry->text == nullptr) {
        return {};
    }
    return std::string(entry->text, entry->length);
}

bool StoreLine(std::int32_t i, std::string_view bytes)
{
    // Equal bytes need no commit, and the line buffer is left alone. Storing nothing into a line
    // without an entry also ends here.
    if (CommittedLine(i) == bytes) {
        return true;
    }
    return CommitInto(i, bytes);
}

bool InsertLineBefore(std::int32_t i, std::string_view bytes)
{
    if (LineIndexInsert(g_editor.text.lines, i) == 0) {
        return false;
    }
    if (CommitInto(i, bytes)) {
        return true;
    }
    // The empty line must not stay behind as if it had been pasted.
    LineIndexDelete(g_editor.text.lines, i);
    g_editor.text.lines->inserted = 0;
    return false;
}

bool RemoveLine(std::int32_t i) { return LineIndexDelete(g_editor.text.lines, i) != 0; }

// The open line, numbered LineCount(), has no entry to delete, so it is emptied instead.
bool DropLine(std::int32_t i) { return i < LineCount() ? RemoveLine(i) : StoreLine(i, {}); }

std::int32_t LineCount() { return g_editor.text.lines->count.load(); }

bool EscapeRequested()
{
    if ((WinGetPhysKeyState(HWND_DESKTOP, kEscScanCode) & kKeyDownBit) == 0) {
        return false;
    }
    FlushKeyMessages(g_editor.windows.edit);
    return true;
}

int FitAtCharBoundary(std::string_view bytes, int limit)
{
    const int length = static_cast<int>(bytes.size());
    if (length <= limit) {
        return length;
    }
    // The cut falls before byte `limit`. If that is a second byte, the cut moves one back: a
    // character on bytes 254 and 255 with limit 255 gives 254.
    return IsSecondByteOf(bytes, limit) ? limit - 1 : limit;
}

std::vector<std::string> WrapIntoLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    // The test comes last so that empty input still gives one empty line; 600 single-byte
    // characters give 255, 255 and 90.
    do {
        const int fit = FitAtCharBoundary(bytes, kMaxLineBytes);
        lines.emplace_back(bytes.substr(0, static_cast<std::size_t>(fit)));
        bytes.remove_prefix(static_cast<std::size_t>(fit));
    } while (!bytes.empty());
    return lines;
}

void PadTo(std::string* bytes, std::size_t length)
{
    if (bytes->size() < length) {
        bytes->append(length - bytes->size(), ' ');
    }
}

void ShowCursorAt(std::int32_t line, std::int32_t column)
{
    ViewState& view = g_editor.view;
    line = std::clamp<std::int32_t>(line, 0, LineCount());
    column = std::clamp<std::int32_t>(column, 0, kMaxLineBytes);
    if (line < view.topLine) {
        view.topLine = line;
    } else if (view.visibleRows > 0 && line - view.topLine >= view.visibleRows) {
        view.topLine = line - view.visibleRows + 1;
    }
    view.cursorRow = line - view.topLine;
    // Only a column left of the view is handled here; one too far right is left to ShowColumn at
    // the end.
    if (column < view.leftColumn) {
        view.leftColumn = column;
    }
    view.cursorColumn = column - view.leftColumn;
    RefreshScrollBars();
    RepaintView();
    // Has to follow the changes to topLine and cursorRow, from which the current line's number
    // comes.
    CheckOutLine(CurrentLineIndex());
    SettleCursor();
    ShowColumn(CursorBytePosition());
}
