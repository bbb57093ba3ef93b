/*
 * Finds a function's entry by walking the data one ended line at a time. A line must first hold
 * the name as a separate word, and then begin with a file name and a number; a line failing either
 * test is passed over and the walk goes on, so the first line passing both is the answer.
 */
#include "search/tag_file.h"

#include "platform/cp932.h"
#include "search/tag_place.h"
#include "search/word_at_cursor.h"

namespace {

constexpr std::size_t kLongestLine = 255;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The second byte of a double-byte character can look like a letter, so a boundary is found by
// stepping from the line's start. With a lead byte at 3, k goes from 3 to 5, and a match at 4 is
// refused.
bool StartsCharacter(std::string_view line, std::size_t at)
{
    std::size_t k = 0;
    while (k < at) {
        k += cp932::IsLeadByte(static_cast<unsigned char>(line[k])) ? 2 : 1;
    }
    return k == at;
}

// Only the first occurrence counts, as it stands.
bool NamesAsWord(std::string_view line, std::string_view name)
{
    const std::size_t at = line.find(name);
    if (at == std::string_view::npos || at == 0 || !StartsCharacter(line, at)) {
        return false;
    }
    const std::size_t after = at + name.size();
    // The line's end is tested first so that DelimiterAt is not asked about a position behind the
    // last byte.
    return DelimiterAt(line, at - 1) && (after == line.size() || DelimiterAt(line, after));
}

// "FILE LINE": the first token and the number after it.
std::optional<TagFileEntry> ReadEntry(std::string_view line)
{
    std::size_t k = 0;
    while (k < line.size() && IsBlank(line[k])) {
        ++k;
    }
    const std::size_t nameStart = k;
    while (k < line.size() && !IsBlank(line[k])) {
        ++k;
    }
    if (k == nameStart) {
        return std::nullopt;
    }
    std::size_t number = k;
    while (number < line.size() && IsBlank(line[number])) {
        ++number;
    }
    // The sign is stepped over just for the digit test. In "main.c  42 foo" the name ends at 6 and
    // the digit stands at 8, but ReadDecimal gets the text from 6 on, blanks and sign included.
    if (number < line.size() && (line[number] == '+' || line[number] == '-')) {
        ++number;
    }
    if (number >= line.size() || line[number] < '0' || line[number] > '9') {
        return std::nullopt;  // no line number: not a tag line
    }
    return TagFileEntry{std::string(line.substr(nameStart, k - nameStart)), ReadDecimal(line.substr(k))};
}

}  // namespace

std::optional<TagFileEntry> FindTagIn(std::string_view data, std::string_view name)
{
    if (name.empty()) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            return std::nullopt;  // the last line has no end: it is never read
        }
        const std::string_view line = data.substr(start, end - start);
        // Steps over one end byte, so CR LF yields an empty line in between, which the next test
        // drops.
        start = end + 1;
        if (line.empty() || line.size() > kLongestLine || !NamesAsWord(line, name)) {
            continue;
        }
        if (auto entry = ReadEntry(line)) {
            return entry;
        }
    }
    return std::nullopt;
}
