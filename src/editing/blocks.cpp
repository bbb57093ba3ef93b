#include "editing/blocks.h"

#include <string>
#include <utility>
#include <vector>

#include "core/editor_state.h"
#include "core/messages.h"
#include "editing/boxes.h"
#include "editing/clipboard_text.h"
#include "editing/line_edits.h"
#include "editing/mark_area.h"
#include "platform/win.h"
#include "store/document_title.h"
#include "store/line_buffer.h"
#include "store/undo_hooks.h"
#include "view/painting.h"
#include "view/view_geometry.h"

namespace {

constexpr ULONG kSubstitutedMessage = 35;

// Removes a block that spans several lines; Esc stops it between lines.
void DeleteBlockLines(const MarkArea& area)
{
    if (EscapeRequested()) {
        return;
    }
    const std::string start = CommittedLine(area.startLine);
    const bool keepStart = area.startColumn > 0 && !start.empty();
    std::string head;
    std::int32_t next = area.startLine;
    if (keepStart) {
        head = start.substr(0, static_cast<std::size_t>(area.startColumn));
        PadTo(&head, static_cast<std::size_t>(area.startColumn));
        if (!StoreLine(next++, head)) {
            return;
        }
    } else if (!DropLine(next)) {
        return;
    }
    for (std::int32_t middle = area.startLine + 1; middle < area.endLine; ++middle) {
        if (EscapeRequested() || !DropLine(next)) {
            return;
        }
    }
    if (EscapeRequested()) {
        return;
    }
    const std::string end = CommittedLine(next);
    if (static_cast<std::int32_t>(end.size()) < area.endColumn) {
        DropLine(next);
        return;
    }
    if (area.endColumn == 0) {
        return;
    }
    const std::string rest = end.substr(static_cast<std::size_t>(area.endColumn));
    if (!keepStart) {
        StoreLine(next, rest);
        return;
    }
    // What does not fit on the start line stays a line of its own.
    const std::vector<std::string> joined = WrapIntoLines(head + rest);
    if (joined.size() == 1) {
        if (StoreLine(next - 1, joined[0])) {
            DropLine(next);
        }
        return;
    }
    if (StoreLine(next - 1, joined[0])) {
        StoreLine(next, joined[1]);
    }
}

// The clipboard's text as lines; none when it holds no text.  The user is
// told when characters had to be replaced.
std::vector<std::string> TakeClipboardLines()
{
    ClipboardLines read = ReadClipboardLines();
    if (read.substituted) {
        ShowMessageBox(g_editor.windows.frame, kSubstitutedMessage, MB_OK | MB_WARNING, true);
    }
    return std::move(read.lines);
}

// Block insert: the lines go in at the cursor and the rest of the cursor
// line follows the last of them.  Lines longer than 255 bytes wrap.
PastePlace InsertBlock(const std::vector<std::string>& lines, std::int32_t line, std::int32_t p)
{
    const std::string current = CommittedLine(line);
    std::string head = current.substr(0, std::min<std::size_t>(current.size(), p));
    PadTo(&head, static_cast<std::size_t>(p));
    const std::string tail = current.size() > static_cast<std::size_t>(p) ? current.substr(p) : "";

    std::vector<std::string> built;
    std::string open = head;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
            if (EscapeRequested()) {
                break;
            }
            built.push_back(std::move(open));
            open.clear();
        }
        std::vector<std::string> wrapped = WrapIntoLines(open + lines[k]);
        open = std::move(wrapped.back());
        wrapped.pop_back();
        built.insert(built.end(), wrapped.begin(), wrapped.end());
    }
    PastePlace cursor{line + static_cast<std::int32_t>(built.size()),
                      static_cast<std::int32_t>(open.size())};
    for (std::string& piece : WrapIntoLines(open + tail)) {
        built.push_back(std::move(piece));
    }

    if (line >= LineCount()) {
        // On the open line the pasted lines go in before it and the last
        // piece (with the rest of the open line) stays on it: the open line
        // is not a line, so it must not be copied into a line of its own.
        for (std::size_t k = 0; k + 1 < built.size(); ++k) {
            if (!InsertLineBefore(line + static_cast<std::int32_t>(k), built[k])) {
                return {line + static_cast<std::int32_t>(k), 0};
            }
        }
        const auto openLine = line + static_cast<std::int32_t>(built.size()) - 1;
        if (!StoreLine(openLine, built.back())) {
            return {openLine, 0};
        }
        return cursor;
    }
    if (!StoreLine(line, built[0])) {
        return {line, p};
    }
    for (std::size_t k = 1; k < built.size(); ++k) {
        if (!InsertLineBefore(line + static_cast<std::int32_t>(k), built[k])) {
            return {line + static_cast<std::int32_t>(k) - 1, 0};
        }
    }
    return cursor;
}

// Block overwrite: each line replaces its text line from the cursor column
// (the first) or from column 0 (the rest) to the line's end.  Lines that
// reach the open line are appended as new lines, and text typed on the open
// line is replaced like a line's.
PastePlace OverwriteBlock(const std::vector<std::string>& lines, std::int32_t line, std::int32_t p)
{
    PastePlace cursor{line, p};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
            cursor = {cursor.line + 1, 0};
            if (EscapeRequested() || (k + 1 == lines.size() && lines[k].empty())) {
                break;  // the line under the cursor stays as it is
            }
        }
        const std::int32_t start = k == 0 ? p : 0;
        std::string text = CommittedLine(cursor.line).substr(
            0, static_cast<std::size_t>(std::min<std::int32_t>(start, kMaxLineBytes)));
        PadTo(&text, static_cast<std::size_t>(start));
        text += std::string_view(lines[k]).substr(
            0, static_cast<std::size_t>(FitAtCharBoundary(lines[k], kMaxLineBytes - start)));
        const bool appended = cursor.line >= LineCount();
        if (appended ? !InsertLineBefore(cursor.line, text) || !DropLine(cursor.line + 1)
                     : !StoreLine(cursor.line, text)) {
            break;
        }
        cursor.column = static_cast<std::int32_t>(text.size());
    }
    return cursor;
}

// The marked area as copy and delete take it, from the committed text.
MarkArea MarkedArea(bool box)
{
    const MarkArea area = NormaliseMark(g_editor.mark, box);
    if (box || area.startLine == area.endLine) {
        return area;  // the column range leaves cut characters out
    }
    return BlockEdgesOffCharacters(area, CommittedLine(area.startLine), CommittedLine(area.endLine));
}

}  // namespace

bool CopyMarkedArea()
{
    if (!g_editor.flags.markActive || !CommitLine()) {
        return false;
    }
    const bool box = g_editor.flags.boxMode;
    const MarkArea area = MarkedArea(box);
    if (IsEmptyArea(area, box)) {
        return false;
    }
    g_editor.flags.markActive = false;
    const bool copied = PutOnClipboard(MarkedText(area, box));
    RepaintView();
    SettleCursor();
    return copied;
}

void BlockCopy() { CopyMarkedArea(); }

void BlockDelete()
{
    if (!g_editor.flags.markActive || !CommitLine()) {
        return;
    }
    const bool box = g_editor.flags.boxMode;
    const MarkArea area = MarkedArea(box);
    if (!CopyMarkedArea()) {
        return;
    }
    BeginUndoGroup();
    if (box || area.startLine == area.endLine) {
        DeleteBoxColumns(area);
    } else {
        DeleteBlockLines(area);
    }
    ShowCursorAt(area.startLine, area.startColumn);
    EndUndoGroup();
    if (g_editor.text.documentModified) {
        MarkTitleModified();
    }
}

void BlockPaste()
{
    const std::vector<std::string> lines = TakeClipboardLines();
    if (lines.empty()) {
        return;
    }
    BeginUndoGroup();
    if (!CommitLine()) {
        EndUndoGroup();
        return;
    }
    const std::int32_t line = CurrentLineIndex();
    const std::int32_t p = CursorBytePosition();
    const bool insert = g_editor.flags.insertMode;
    PastePlace cursor{line, p};
    const bool emptyText = lines.size() == 1 && lines[0].empty();
    if (!emptyText && !EscapeRequested()) {
        if (g_editor.flags.boxMode) {
            cursor = PasteBox(lines, line, p, insert);
        } else if (insert) {
            cursor = InsertBlock(lines, line, p);
        } else {
            cursor = OverwriteBlock(lines, line, p);
        }
    }
    ShowCursorAt(cursor.line, cursor.column);
    EndUndoGroup();
    if (g_editor.text.documentModified) {
        MarkTitleModified();
    }
}

void ToggleBoxMode()
{
    g_editor.flags.boxMode = !g_editor.flags.boxMode;
    if (g_editor.flags.markActive) {
        PaintMarkRows(0, g_editor.view.visibleRows);
    }
    DrawStatusLine();
}
