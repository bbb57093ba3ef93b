/*
 * Walks the stored text byte by byte from the bracket under the cursor, in the direction of its
 * partner, until the nesting count says the partner is found. The scan keeps its own line number
 * while the view's row or top line moves along with it, one step for each line crossed. Painting
 * lags behind that movement, so the end of the scan checks out the line reached, sets the column
 * and repaints.
 */
#include "search/bracket_match.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "platform/cp932.h"
#include "platform/win.h"
#include "search/esc_poll.h"
#include "search/wait_pointer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/scrolling.h"
#include "view/view_geometry.h"

namespace {

// Each pair sits at an even and the following odd position, which `BracketPartner` relies on.
constexpr std::string_view kBrackets = "(){}[]<>";
constexpr std::chrono::milliseconds kFrame{16};

// The text in the line index, not the edit buffer; a missing line or one without text reads as
// empty.
std::string_view StoredLine(std::int32_t i)
{
    const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, i);
    return entry && entry->text != nullptr ? std::string_view(entry->text, entry->length) : std::string_view();
}

// The view following the scan: rows move at once, pixels once a frame.
class FollowingView {
public:
    // Moves the cursor line one down or up; false when Esc stopped the scan.
    bool Step(int direction)
    {
        // While the cursor has rows left, only the row changes. At the window's edge the top line
        // moves instead, and only then are painting and Esc considered.
        ViewState& v = g_editor.view;
        if (direction > 0 && v.cursorRow < v.visibleRows) {
            ++v.cursorRow;
            return true;
        }
        if (direction < 0 && v.cursorRow > 0) {
            --v.cursorRow;
            return true;
        }
        v.topLine += direction;
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextPaint_) {
            ScrollViewVertically();
            nextPaint_ = now + kFrame;
        }
        return !esc_.Requested();
    }

private:
    // Starts at the clock's epoch, so the first scroll is painted at once.
    std::chrono::steady_clock::time_point nextPaint_{};
    EscPoll esc_;
};

}  // namespace

unsigned char BracketPartner(unsigned char byte)
{
    const std::size_t at = kBrackets.find(static_cast<char>(byte));
    if (byte == 0 || at == std::string_view::npos) {
        return 0;
    }
    // Flipping the lowest bit swaps the pair: ')' at 1 gives '(' at 0, '[' at 4 gives ']' at 5.
    return static_cast<unsigned char>(kBrackets[at ^ 1]);
}

void MatchBracket()
{
    ViewState& v = g_editor.view;
    LineBuffer& buffer = *g_editor.text.buffer;
    const int start = CursorBytePosition();
    const auto bracket = static_cast<unsigned char>(start < buffer.length ? buffer.data[start] : ' ');
    const unsigned char partner = BracketPartner(bracket);
    if (partner == 0) {
        return;
    }
    // Pending edits must reach the store first, since the scan reads stored lines.
    if (buffer.dirty) {
        CommitLine();
    }
    DrawCurrentLine(buffer.length);
    WaitPointer wait;
    // In each pair the opening bracket has the smaller character code.
    const int direction = bracket < partner ? 1 : -1;
    const std::int32_t lastLine = g_editor.text.lines->count.load() - 1;
    FollowingView view;
    std::int32_t line = CurrentLineIndex();
    std::string_view text = StoredLine(line);
    std::vector<bool> starts = direction < 0 ? cp932::CharacterStarts(text) : std::vector<bool>{};
    int p = start;
    int depth = 0;
    bool found = false;
    for (;;) {
        p += direction;
        if (direction > 0 && p >= static_cast<int>(text.size())) {
            if (line >= lastLine || !view.Step(1)) {
                break;
            }
            text = StoredLine(++line);
            // The step at the loop's top then lands on byte 0; an empty line is left again at
            // once.
            p = -1;
            continue;
        }
        if (direction < 0 && p < 0) {
            if (line == 0 || !view.Step(-1)) {
                break;
            }
            text = StoredLine(--line);
            starts = cp932::CharacterStarts(text);
            p = static_cast<int>(text.size());
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[p]);
        // Neither byte of a double-byte character is compared.
        if (direction > 0 && cp932::IsLeadByte(byte)) {
            // Passes the second byte; the loop's own step then reaches the next character.
            ++p;
            continue;
        }
        if (direction < 0 && !starts[static_cast<std::size_t>(p)]) {
            // `p` is on a second byte; this moves to its lead byte and the loop's step goes before
            // it.
            --p;
            continue;
        }
        if (byte == bracket) {
            ++depth;
        } else if (byte == partner) {
            // From the first '(' in "(a(b)c)", the inner '(' raises the depth to 1, the first ')'
            // lowers it to 0 and the last one matches.
            if (depth == 0) {
                found = true;
                break;
            }
            --depth;
        }
    }
    CheckOutLine(line);
    if (found) {
        ShowColumn(p);
        // Computed after `ShowColumn`, which may have changed the left column.
        v.cursorColumn = p - v.leftColumn;
    } else {
        v.cursorColumn = 0;
    }
    ScrollViewVertically();
    RefreshScrollBars();
    RefreshCursorLine();
}
