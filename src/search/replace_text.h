// Replacing a search string in lines of the text.  Matches lie on character
// boundaries; matching resumes after each inserted replacement, so a
// replacement holding the search string does not match again.  A line whose
// new text would pass 255 bytes is left as it is, and only lines that change
// are written back (and so journalled and marked changed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class LineReplace { Unchanged, Replaced, TooLong };

struct ReplaceResult {
    LineReplace outcome = LineReplace::Unchanged;
    std::string text;  // the new text when Replaced
};

// Every match of `needle` in `line` replaced by `replacement`.
ReplaceResult ReplaceAllInLine(std::string_view line, std::string_view needle, std::string_view replacement);

// Replaces in line `line` (0-based) of the text: the line being edited is
// committed first, the view pages to the line (drawing nothing), and the new
// text goes into the line buffer, marked dirty, to be committed with the
// next line's change or at the end.  Lines outside the text, lines without
// text and lines without a match change nothing.
LineReplace ReplaceInLine(std::int32_t line, std::string_view needle, std::string_view replacement);
