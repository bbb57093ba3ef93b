// The word under the cursor, shared by the search-string command, keyword
// help and the function reference: a maximal run of characters that are
// neither word delimiters nor NUL.  Delimiters are single-byte characters
// only; the second byte of a double-byte character never splits a word
// (表 = 0x95 0x5C holds no backslash).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The 26 delimiter bytes, in table order: blank ( ) ' = , . / " < > ? $ & *
// + ` | ~ % # ! _ ; : backslash.  The underscore is one of them.
inline constexpr std::string_view kWordDelimiters = " ()'=,./\"<>?$&*+`|~%#!_;:\\";

// Whether `byte`, standing as a single-byte character, delimits words (NUL
// counts as a delimiter).
bool IsWordDelimiter(unsigned char byte);

struct WordBounds {
    std::size_t start = 0;  // first byte of the word
    std::size_t end = 0;    // one past its last byte
};

// The word that holds byte position `p` of `line`; none when the character
// at p is a delimiter, NUL, or p lies at or past the line's end.
std::optional<WordBounds> WordAtCursor(std::string_view line, std::size_t p);

// The character at `p` of `line` is a delimiter (or NUL): a single-byte
// character in the table, never a double-byte character's second byte.
bool DelimiterAt(std::string_view line, std::size_t p);
