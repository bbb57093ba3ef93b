/*
 * Finds a word by walking whole characters outward from the cursor until a delimiter or the line's
 * end. A table made at compile time classifies single bytes, and a map of character starts keeps
 * the second bytes of double-byte characters out of that test.
 */
#include "search/word_at_cursor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/cp932.h"

namespace {

constexpr std::array<bool, 256> MakeDelimiterTable()
{
    std::array<bool, 256> table{};
    table[0] = true;
    for (const char c : kWordDelimiters) {
        // The cast matters where char is signed: a negative value would index before the table.
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}

constexpr std::array<bool, 256> kDelimiter = MakeDelimiterTable();

// The start of the character that ends just before `k` (k > 0).
std::size_t PreviousStart(const std::vector<bool>& starts, std::size_t k)
{
    std::size_t j = k - 1;
    while (j > 0 && !starts[j]) {
        --j;
    }
    return j;
}

bool DelimiterCharacter(std::string_view line, const std::vector<bool>& starts, std::size_t k)
{
    return starts[k] && kDelimiter[static_cast<unsigned char>(line[k])] &&
           !cp932::IsLeadByte(static_cast<unsigned char>(line[k]));
}

}  // namespace

bool IsWordDelimiter(unsigned char byte) { return kDelimiter[byte]; }

bool DelimiterAt(std::string_view line, std::size_t p)
{
    if (p >= line.size()) {
        return true;  // past the end reads as blanks
    }
    // Maps the whole line on each call, so testing every position of a line this way costs a walk
    // per position.
    return DelimiterCharacter(line, cp932::CharacterStarts(line), p);
}

std::optional<WordBounds> WordAtCursor(std::string_view line, std::size_t p)
{
    // Only the first 256 bytes count: a cursor beyond them finds no word, and a word running past
    // them is cut there.
    if (line.size() > 256) {
        line = line.substr(0, 256);
    }
    if (p >= line.size()) {
        return std::nullopt;
    }
    const std::vector<bool> starts = cp932::CharacterStarts(line);
    std::size_t at = p;
    while (at > 0 && !starts[at]) {
        --at;  // a position inside a character stands for the whole character
    }
    if (DelimiterCharacter(line, starts, at)) {
        return std::nullopt;
    }
    // In "foo(bar)" with p = 5, start moves to 4 and stops at the "(" before it, end moves to 7,
    // the ")", and the bounds are 4 and 7.
    std::size_t start = at;
    while (start > 0) {
        const std::size_t before = PreviousStart(starts, start);
        if (DelimiterCharacter(line, starts, before)) {
            break;
        }
        start = before;
    }
    std::size_t end = at;
    while (end < line.size() && !DelimiterCharacter(line, starts, end)) {
        end += cp932::IsLeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
    }
    // A lead byte in the last position, as the cut can leave, carries end one past the line.
    return WordBounds{start, std::min(end, line.size())};
}
