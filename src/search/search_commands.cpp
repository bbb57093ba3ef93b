#include "search/search_commands.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "platform/win.h"
#include "search/line_search.h"
#include "search/search_history.h"
#include "search/text_match.h"
#include "search/word_at_cursor.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/cursor_movement.h"
#include "view/go_to_line.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

constexpr USHORT kSearchDialogCommand = 2314;

std::string_view BufferText()
{
    const LineBuffer& buffer = *g_editor.text.buffer;
    return {buffer.data, buffer.length};
}

// The first line after `line` holding a match, or nothing.
std::optional<std::int32_t> NextLineWithMatch(std::int32_t line, std::string_view needle)
{
    const LineIndex& index = *g_editor.text.lines;
    for (std::int32_t from = line + 1;;) {
        const std::optional<RawHit> hit = NextRawHit(index, from, index.count.load(), needle);
        if (!hit) {
            return std::nullopt;
        }
        const std::optional<LineEntry> entry = LineIndexEntry(&index, hit->line);
        if (entry && FindInLine(std::string_view(entry->text, entry->length), needle, hit->at) != kNoMatch) {
            return hit->line;
        }
        from = hit->line + 1;
    }
}

// The cursor at the end of line `line`, drawn nowhere yet, so that the next
// word move goes on from there into the line after it.
void StandAtLineEnd(std::int32_t line)
{
    CommitLine();
    PageViewTo(line);
    CheckOutLine(line);
    g_editor.view.leftColumn = 0;
    g_editor.view.cursorColumn = g_editor.text.buffer->length;
}

}  // namespace

void RepeatSearch()
{
    const std::vector<std::string> history = HistoryStrings();
    if (history.empty() || history.front().empty()) {
        return;
    }
    const std::string& needle = history.front();
    for (;;) {
        const bool moved = MoveToNextWord();
        const std::size_t at = FindInLine(BufferText(), needle, static_cast<std::size_t>(CursorBytePosition()));
        if (at != kNoMatch) {
            ShowColumn(static_cast<int>(at));
            g_editor.view.cursorColumn = static_cast<std::int32_t>(at) - g_editor.view.leftColumn;
            break;
        }
        if (!moved) {
            break;
        }
        // Later words of this line find nothing its first did not: the lines
        // without a match are passed over at once.
        const std::int32_t now = CurrentLineIndex();
        const std::int32_t last = g_editor.text.lines->count.load() - 1;
        const std::optional<std::int32_t> next = NextLineWithMatch(now, needle);
        // Without one the walk goes on from the last line to the text's end.
        const std::int32_t before = next ? *next - 1 : last;
        if (before > now) {
            StandAtLineEnd(before);
        }
    }
    RefreshScrollBars();
    RepaintView();
    RefreshCursorLine();
}

void RegisterSearchString()
{
    const std::optional<WordBounds> word = WordAtCursor(BufferText(), static_cast<std::size_t>(CursorBytePosition()));
    if (!word) {
        return;
    }
    if (!AddToHistory(BufferText().substr(word->start, word->end - word->start))) {
        return;
    }
    WinPostMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(kSearchDialogCommand), 0);
    RemoveTextCursor();
}

void ClearSearchStrings() { DropHistory(); }
