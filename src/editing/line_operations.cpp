#include "editing/line_operations.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "editing/line_edits.h"
#include "platform/gpi.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store/undo_hooks.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

std::string g_lineClipboard;

LineBuffer& Buffer() { return *g_editor.text.buffer; }

std::string_view BufferText() { return {Buffer().data, Buffer().length}; }

// The buffer holds `bytes` (at most 255) and differs from its entry.
void FillBuffer(std::string_view bytes)
{
    const std::size_t length = std::min<std::size_t>(bytes.size(), kMaxLineBytes);
    if (length > 0) {
        std::memcpy(Buffer().data, bytes.data(), length);
    }
    Buffer().length = static_cast<std::uint16_t>(length);
    Buffer().dirty = 1;
}

// How many of the first bytes of `text` fit in `room` bytes without
// cutting a double-byte character in two: a split one would leave a lone
// lead byte at one line's end and a stray second byte at the next's start.
std::size_t FittingPrefix(std::string_view text, int room)
{
    if (room <= 0) {
        return 0;
    }
    const auto fit = static_cast<std::size_t>(room);
    if (fit >= text.size()) {
        return text.size();
    }
    return IsSecondByteOf(text, room) ? fit - 1 : fit;
}

enum class LineInsert { Inserted, OnOpenLine, Failed };

// Insert line, answering whether the cursor is now on a new empty line.
LineInsert InsertLineAtCursor()
{
    const std::int32_t k = CurrentLineIndex();
    if (k >= LineCount()) {
        return LineInsert::OnOpenLine;
    }
    if (!CommitLine() || LineIndexInsert(g_editor.text.lines, k) == 0) {
        return LineInsert::Failed;
    }
    CheckOutLine(k);
    RefreshScrollBars();
    RepaintView();  // its commit records the insertion
    RefreshCursorLine();
    return LineInsert::Inserted;
}

// Moves the cursor up one line, scrolling when it is on the top row.
void StepCursorUp()
{
    if (g_editor.view.cursorRow > 0) {
        --g_editor.view.cursorRow;
    } else {
        --g_editor.view.topLine;
    }
}

}  // namespace

const std::string& LineClipboard() { return g_lineClipboard; }

void DeleteCursorLine()
{
    if (g_editor.text.buffer == nullptr || CurrentLineLocked()) {
        return;
    }
    const std::int32_t k = CurrentLineIndex();
    // The buffer's own changes go to the line first, so that the deletion
    // removes the line as it stands and nothing dirty is left to be
    // committed over the line that moves up into its place.
    if (k > LineCount()) {
        return;
    }
    BeginUndoGroup();
    if (!CommitLine()) {
        EndUndoGroup();
        return;
    }
    if (Buffer().length > 0) {
        g_lineClipboard.assign(BufferText());
    }
    if (RemoveLine(k)) {
        RefreshScrollBars();
    }
    RepaintView();  // checks out the line now at k
    EndUndoGroup();
    RefreshCursorLine();
}

void InsertEmptyLine()
{
    if (g_editor.text.buffer != nullptr && !CurrentLineLocked()) {
        InsertLineAtCursor();
    }
}

void PasteDeletedLine()
{
    if (g_editor.text.buffer == nullptr || CurrentLineLocked()) {
        return;
    }
    const int previousLength = Buffer().length;
    const LineInsert insert = InsertLineAtCursor();
    if (insert == LineInsert::Failed) {
        return;  // the current line must not be overwritten
    }
    FillBuffer(g_lineClipboard);
    if (insert == LineInsert::OnOpenLine && previousLength > Buffer().length) {
        BlankFreedCells(previousLength - Buffer().length);
    }
    RefreshCursorLine();
}

void JoinWithNextLine()
{
    const std::int32_t k = CurrentLineIndex();
    if (k >= LineCount()) {
        return;
    }
    // The open line is never removed: what is joined from it leaves it
    // through a commit, like the rest of a line too long to join whole.
    const bool nextIsOpen = k + 1 >= LineCount();
    const std::string next = CommittedLine(k + 1);
    BeginUndoGroup();
    if (next.empty()) {
        if (RemoveLine(k + 1)) {
            RefreshScrollBars();
        }
    } else {
        LineBuffer& buffer = Buffer();
        const int original = buffer.length;
        const int p = std::max(CursorBytePosition(), original);
        std::memset(buffer.data + original, ' ', static_cast<std::size_t>(p - original));
        const std::size_t moved = FittingPrefix(next, kMaxLineBytes - p);
        std::memcpy(buffer.data + p, next.data(), moved);
        buffer.length = static_cast<std::uint16_t>(p + moved);
        buffer.dirty = 1;
        if (moved == next.size() && !nextIsOpen) {
            RemoveLine(k + 1);
            RefreshScrollBars();
        } else if (!CommitLine()) {
            buffer.length = static_cast<std::uint16_t>(original);
        } else {
            // Should the rest not be stored, the moved bytes are on both
            // lines rather than lost.
            StoreLine(k + 1, std::string_view(next).substr(moved));
            CheckOutLine(k);
        }
    }
    RepaintView();
    EndUndoGroup();
}

void JoinWithPreviousLine()
{
    const std::int32_t k = CurrentLineIndex();
    if (k <= 0 || !CommitLine()) {
        return;
    }
    const std::string current(BufferText());
    const std::string previous = CommittedLine(k - 1);
    const std::size_t moved =
        FittingPrefix(current, kMaxLineBytes - static_cast<int>(previous.size()));
    BeginUndoGroup();
    // The line above takes its part first: should that fail, nothing is
    // lost.
    const std::int32_t topLine = g_editor.view.topLine;
    const std::int32_t cursorRow = g_editor.view.cursorRow;
    StepCursorUp();
    CheckOutLine(k - 1);
    FillBuffer(previous + current.substr(0, moved));
    if (!CommitLine()) {
        g_editor.view.topLine = topLine;
        g_editor.view.cursorRow = cursorRow;
        CheckOutLine(k);
        EndUndoGroup();
        return;
    }
    if (moved < current.size()) {
        StoreLine(k, std::string_view(current).substr(moved));
    } else {
        DropLine(k);
    }
    const std::size_t column = moved < current.size() ? previous.size() + moved : previous.size();
    g_editor.view.cursorColumn = static_cast<std::int32_t>(column) - g_editor.view.leftColumn;
    RefreshScrollBars();
    RepaintView();
    EndUndoGroup();
    RefreshCursorLine();
}

void BlankFreedCells(int freed)
{
    if (g_editor.view.editPs == NULLHANDLE || freed <= 0) {
        return;
    }
    ComputeCharPositions();  // pads the buffer with spaces
    const int from = Buffer().length;
    const int count = std::min(freed + 1, kLineBufferSize - from);
    GpiCharStringAt(g_editor.view.editPs, &g_editor.charPositions[from], count, Buffer().data + from);
}
