#include "search/keyword_index.h"

#include "search/word_at_cursor.h"

namespace {

bool IsDelimiter(char c) { return IsWordDelimiter(static_cast<unsigned char>(c)); }

// The data up to its end mark.
std::string_view IndexData(std::string_view data)
{
    const std::size_t end = data.find_first_of(std::string_view("\0\x1a", 2));
    return end == std::string_view::npos ? data : data.substr(0, end);
}

bool Matches(std::string_view key, std::string_view word)
{
    if (key.starts_with(word)) {
        return true;
    }
    const std::size_t star = key.find('*');
    return star != std::string_view::npos && word.starts_with(key.substr(0, star));
}

// Reads the entries of one line in order; the command of the first that
// `word` matches.
std::optional<std::string> MatchInLine(std::string_view line, std::string_view word)
{
    std::size_t k = 0;
    while (k < line.size()) {
        if (line[k] != '(' && line[k] != ' ') {
            // No opening: this is no entry; the next one starts at a '('.
            k = line.find('(', k);
            if (k == std::string_view::npos) {
                return std::nullopt;
            }
        }
        while (k < line.size() && (line[k] == '(' || line[k] == ' ')) {
            ++k;
        }
        const std::size_t keyStart = k;
        while (k < line.size() && !(IsDelimiter(line[k]) && line[k] != ' ' && line[k] != '*')) {
            ++k;
        }
        const std::string_view key = line.substr(keyStart, k - keyStart);
        // The command starts after the next blank, past the delimiters there
        // (what a cut key left, "_part, ", is passed over with them).
        const std::size_t tilde = line.find('~', k);
        if (tilde == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t blank = line.find(' ', k);
        std::size_t commandStart = blank == std::string_view::npos || blank > tilde ? tilde : blank;
        while (commandStart < tilde && IsDelimiter(line[commandStart])) {
            ++commandStart;
        }
        const std::string_view command = line.substr(commandStart, tilde - commandStart);
        if (!key.empty() && !command.empty() && Matches(key, word)) {
            return std::string(command);
        }
        // Past what follows the tilde, to the next entry.
        k = line.find('(', tilde);
        if (k == std::string_view::npos) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindKeywordCommandIn(std::string_view data, std::string_view word)
{
    if (word.empty()) {
        return std::nullopt;
    }
    data = IndexData(data);
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t cr = data.find('\r', start);
        const std::size_t end = cr == std::string_view::npos ? data.size() : cr;
        if (auto command = MatchInLine(data.substr(start, end - start), word)) {
            return command;
        }
        start = end + 2;  // CR and the byte after it
    }
    return std::nullopt;
}
