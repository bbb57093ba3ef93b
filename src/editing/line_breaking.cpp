#include "editing/line_breaking.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/undo_hooks.h"
#include "view/jump_list.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/scrolling.h"
#include "view/view_geometry.h"

namespace {

constexpr char kSpace = ' ';

LineBuffer& Buffer() { return *g_editor.text.buffer; }
ViewState& V() { return g_editor.view; }

void SetLineBuffer(std::string_view bytes)
{
    std::memcpy(Buffer().data, bytes.data(), bytes.size());
    Buffer().length = static_cast<std::uint16_t>(bytes.size());
    Buffer().dirty = 1;
}

// The line shown one row lower: the cursor moves down, or on the last
// visible row the view scrolls by one line.
void StepToNextRow()
{
    if (V().cursorRow < V().visibleRows) {
        ++V().cursorRow;
    } else {
        ++V().topLine;
        ScrollViewVertically();
    }
    RefreshScrollBars();
}

// Splits the current line at p: the head (padded with spaces up to a cursor
// in virtual space) stays, `indent` spaces and the tail make the new line
// below, which the cursor moves to.  False, with the text as it was, when
// the new line could not be inserted.
bool SplitLine(int p, int indent)
{
    LineBuffer& buffer = Buffer();
    const std::int32_t k = CurrentLineIndex();
    const int length = buffer.length;
    const int tail = length > p ? length - p : 0;
    std::array<char, kLineBufferSize> newLine;
    std::memset(newLine.data(), kSpace, static_cast<std::size_t>(indent));
    std::memcpy(newLine.data() + indent, buffer.data + p, static_cast<std::size_t>(tail));
    if (length < p) {
        std::memset(buffer.data + length, kSpace, static_cast<std::size_t>(p - length));
    }
    LineIndex* lines = g_editor.text.lines;
    if (k < lines->count.load()) {
        buffer.length = static_cast<std::uint16_t>(p);
        buffer.dirty = 1;
        if (!CommitLine()) {
            buffer.length = static_cast<std::uint16_t>(length);
            return false;
        }
        if (LineIndexInsert(lines, k + 1) == 0) {
            // Put the line back whole.
            buffer.length = static_cast<std::uint16_t>(length);
            buffer.dirty = 1;
            CommitLine();
            return false;
        }
    } else {
        // On the open line no line can follow: a line is put before it
        // for the head, and the open line keeps the rest.
        if (LineIndexInsert(lines, k) == 0) {
            return false;
        }
        buffer.length = static_cast<std::uint16_t>(p);
        buffer.dirty = 1;
        if (!CommitLine()) {
            LineIndexDelete(lines, k);
            CheckOutLine(k);
            return false;
        }
    }
    StepToNextRow();
    CheckOutLine(CurrentLineIndex());
    SetLineBuffer(std::string_view(newLine.data(), static_cast<std::size_t>(indent + tail)));
    CommitLine();
    // After the new line's commit, so that the broken line is the newest.
    if (p > 0) {
        JumpListAddLine(k + 1);
    }
    return true;
}

}  // namespace

int IndentationColumn(std::string_view line, int position)
{
    const auto isSpace = [&](int k) {
        return k >= static_cast<int>(line.size()) || line[static_cast<std::size_t>(k)] == kSpace;
    };
    for (int k = position; k >= 1; --k) {
        if (!isSpace(k) && isSpace(k - 1)) {
            return k;
        }
    }
    return 0;
}

void NewLine()
{
    if (g_editor.text.buffer == nullptr || CurrentLineLocked() || !CommitLine()) {
        return;
    }
    const int p = CursorBytePosition();
    const bool onOpenLine = CurrentLineIndex() >= g_editor.text.lines->count.load();
    const bool indenting = g_editor.flags.autoIndent && g_editor.flags.insertMode;
    if (g_editor.flags.insertMode || onOpenLine) {
        const std::string_view head(Buffer().data, std::min<std::size_t>(Buffer().length, p));
        const int indent = indenting ? IndentationColumn(head, p) : 0;
        BeginUndoGroup();
        const bool split = SplitLine(p, indent);
        EndUndoGroup();
        if (!split) {
            RefreshCursorLine();
            return;
        }
        if (indenting) {
            V().cursorColumn = indent - V().leftColumn;
        }
    }
    if (!indenting) {
        V().leftColumn = 0;
        V().cursorColumn = 0;
        RefreshScrollBars();
    }
    RepaintView();
    RefreshCursorLine();
}

void ToggleAutoIndent()
{
    g_editor.flags.autoIndent = !g_editor.flags.autoIndent;
    DrawStatusLine();
}
