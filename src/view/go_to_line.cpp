#include "view/go_to_line.h"

#include <algorithm>

#include "core/editor_state.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {
constexpr std::int32_t kLastColumn = 255;
}  // namespace

bool PageViewTo(std::int32_t line)
{
    ViewState& v = g_editor.view;
    const std::int32_t count = g_editor.text.lines->count.load();
    if (line < 0 || line > count) {
        return false;
    }
    const std::int32_t page = std::max<std::int32_t>(v.visibleRows, 1);
    // Whole pages at once: a target millions of lines away costs no loop.
    if (line < v.topLine) {
        v.topLine -= (v.topLine - line + page - 1) / page * page;
        v.topLine = std::max(v.topLine, 0);
    } else if (line >= v.topLine + v.visibleRows) {
        const std::int32_t behind = line - (v.topLine + v.visibleRows);
        v.topLine += (behind + page - 1) / page * page;
        if (v.topLine + v.visibleRows > count) {
            v.topLine = std::max(count - v.visibleRows, 0);
        }
    }
    v.cursorRow = line - v.topLine;
    return true;
}

int GoToLine(std::int32_t line, std::int32_t column)
{
    ViewState& v = g_editor.view;
    // Typing not yet committed stays: a position posted from outside or a
    // macro may jump while the line buffer is dirty.
    if (g_editor.text.buffer != nullptr && g_editor.text.buffer->dirty && !CommitLine()) {
        return 0;
    }
    const std::int32_t oldTop = v.topLine;
    const std::int32_t oldLeft = v.leftColumn;
    if (!PageViewTo(line)) {
        return 0;
    }
    CheckOutLine(line);
    if (column >= 0 && column <= kLastColumn) {
        // The cursor byte position stays within the line buffer.
        v.cursorColumn = std::min(column, kLastColumn - v.leftColumn);
        while (v.cursorColumn > v.visibleColumns) {
            ++v.leftColumn;
            --v.cursorColumn;
        }
    }
    if (v.topLine != oldTop || v.leftColumn != oldLeft) {
        RefreshScrollBars();
        RepaintView();
    }
    ComputeCharPositions();
    RemoveTextCursor();
    DrawMarkedText(g_editor.charPositions[0], g_editor.text.buffer->length, g_editor.text.buffer->data);
    v.cursorYOffset = static_cast<std::int16_t>(v.cellHeight * v.cursorRow);
    v.cursorX = static_cast<std::int16_t>(g_editor.charPositions[CursorBytePosition()].x);
    DrawStatusPosition();
    return 1;
}
