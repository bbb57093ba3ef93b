// The tag file TQEFUNC.TAG: one function per line, "FILE LINE" first (the
// line 1-based), the function's name somewhere after the line's start.
// Lines end in CR, LF or both; a last line without its end is never read,
// and a line longer than 255 bytes is passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kTagFileName = "TQEFUNC.TAG";

struct TagFileEntry {
    std::string fileName;
    std::int32_t line = 0;  // as written: 1-based, 0 stays 0
};

// The first line of `data` that names `name` as a word (not at the line's
// very start: a delimiter before it, a delimiter or the line's end after
// it) and begins with a file name and a line number.
std::optional<TagFileEntry> FindTagIn(std::string_view data, std::string_view name);
