/*
 * Keeps the mark in g_editor.mark, with flags.markActive telling whether it counts. Starting sets
 * both ends at the cursor, extending moves only the end, and releasing folds both ends onto the
 * cursor.
 */
#include "editing/marking.h"

#include <algorithm>
#include <optional>

#include "core/editor_state.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/view_geometry.h"

namespace {

void AnchorAtCursor()
{
    CommitLine();
    const std::int32_t line = CurrentLineIndex();
    const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, line);
    // A line without an entry counts as length 0, so the mark starts at column 0 there.
    const int length = entry ? entry->length : 0;
    MarkState& mark = g_editor.mark;
    mark.anchorLine = mark.endLine = line;
    mark.anchorColumn = mark.endColumn = std::min(CursorBytePosition(), length);
    g_editor.flags.markActive = true;
}

}  // namespace

void StartMark()
{
    AnchorAtCursor();
    DrawStatusLine();
}

void ExtendMark()
{
    if (!g_editor.flags.markActive) {
        AnchorAtCursor();
        return;
    }
    g_editor.mark.endLine = CurrentLineIndex();
    // Unlike the anchor, the end is not clamped and can lie past the line's end.
    g_editor.mark.endColumn = CursorBytePosition();
}

void ReleaseMark()
{
    if (g_editor.flags.markActive) {
        MarkState& mark = g_editor.mark;
        mark.anchorLine = mark.endLine = CurrentLineIndex();
        mark.anchorColumn = mark.endColumn = CursorBytePosition();
        g_editor.flags.markActive = false;
    }
    RepaintView();
    DrawStatusLine();
    SettleCursor();
}
