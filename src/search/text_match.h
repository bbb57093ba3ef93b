// Finding a search string in a line of CP932 text.  A match counts only
// where it covers whole characters: its first byte starts a character of the
// line and its last byte ends one, so a backslash never matches the second
// byte of 表 (0x95 0x5C).  Everything is bounded by the line's length; lines
// carry no terminator.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kNoMatch = std::string_view::npos;

// The first match of `needle` in `line` starting at or after byte `from`,
// or kNoMatch.  An empty needle matches nothing.
std::size_t FindInLine(std::string_view line, std::string_view needle, std::size_t from = 0);

// Whether the bytes [at, at + length) of `line` cover whole characters.
bool CoversWholeCharacters(std::string_view line, std::size_t at, std::size_t length);
