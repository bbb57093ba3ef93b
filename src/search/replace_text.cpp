/*
 * Replaces matches first in a private string and then, for a line of the text, through the view's
 * line buffer. The text is touched only after the replacement is known to have changed something
 * and to fit.
 */
#include "search/replace_text.h"

#include <cstring>

#include "core/editor_state.h"
#include "search/text_match.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/go_to_line.h"

namespace {
constexpr std::size_t kLongestLine = 255;
}  // namespace

ReplaceResult ReplaceAllInLine(std::string_view line, std::string_view needle, std::string_view replacement)
{
    std::string text(line);
    std::size_t from = 0;
    bool replaced = false;
    for (std::size_t at = FindInLine(text, needle, from); at != kNoMatch; at = FindInLine(text, needle, from)) {
        text.replace(at, needle.size(), replacement);
        // Going on behind the insertion makes the loop end: replacing "a" by "aa" in "a b" gives
        // "aa b" with from at 2, and the new letters are not searched.
        from = at + replacement.size();
        replaced = true;
        if (text.size() > kLongestLine) {
            return {LineReplace::TooLong, {}};
        }
    }
    if (!replaced) {
        return {LineReplace::Unchanged, {}};
    }
    return {LineReplace::Replaced, std::move(text)};
}

LineReplace ReplaceInLine(std::int32_t line, std::string_view needle, std::string_view replacement)
{
    // The typing in the line buffer first: it may be this very line.
    if (!CommitLine()) {
        return LineReplace::Unchanged;
    }
    const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, line);
    if (!entry || line >= g_editor.text.lines->count.load() || entry->text == nullptr || entry->length == 0) {
        return LineReplace::Unchanged;
    }
    // The result owns its text, so it does not depend on the entry's pointer once the view pages
    // and the line is checked out.
    ReplaceResult result = ReplaceAllInLine(std::string_view(entry->text, entry->length), needle, replacement);
    if (result.outcome != LineReplace::Replaced) {
        return result.outcome;
    }
    if (!PageViewTo(line)) {
        return LineReplace::Unchanged;
    }
    CheckOutLine(line);
    LineBuffer& buffer = *g_editor.text.buffer;
    // The length is at most kLongestLine here, as longer results came back as TooLong.
    std::memcpy(buffer.data, result.text.data(), result.text.size());
    buffer.length = static_cast<std::uint16_t>(result.text.size());
    buffer.dirty = 1;
    return LineReplace::Replaced;
}
