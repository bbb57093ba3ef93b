/*
 * Turns a line of text into a path and a place counted from 0, by two readings. TagJumpTarget
 * first tries ReadTagJumpLine, which takes the first token as the file or follows an include
 * directive, and accepts the result if that file exists. Otherwise ReadToolMessageLine tries the
 * colons from the left and checks for the file itself. Directories, variables and the file test
 * come in through TagJumpSurroundings, so the functions here keep no state between calls.
 */
#include "search/tag_jump_line.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "search/word_at_cursor.h"

namespace {

constexpr std::string_view kIncludeWord = "INCLUDE";
constexpr std::string_view kIncludedFrom = "In file included from ";
constexpr std::string_view kFrom = "from ";

std::size_t SkipDelimiters(std::string_view line, std::size_t k)
{
    while (k < line.size() && DelimiterAt(line, k)) {
        ++k;
    }
    return k;
}

std::size_t SkipWordBytes(std::string_view line, std::size_t k)
{
    while (k < line.size() && !DelimiterAt(line, k)) {
        ++k;
    }
    return k;
}

// A number written as 0 turns into -1 once the 1 is taken off, and is brought back to the first
// line or column here.
std::int32_t NotNegative(std::int32_t value) { return std::max<std::int32_t>(value, 0); }

// The line number after `from`, then the column after the next run of word
// bytes and one byte more; both 1-based in the text, 0-based here.
void ReadLineAndColumn(std::string_view line, std::size_t from, TagPlace* place)
{
    // In "foo.c(12,5)" with `from` at 5, where '(' and ',' count as delimiters, k moves to 6 and
    // line becomes 11; the word bytes end at 8, one byte more gives 9, and column becomes 4.
    std::size_t k = SkipDelimiters(line, from);
    place->line = NotNegative(ReadDecimal(line.substr(std::min(k, line.size()))) - 1);
    k = SkipWordBytes(line, k);
    // The limit matters when the line ends right after the number: substr throws for a start
    // beyond the end.
    k = std::min(k + 1, line.size());
    place->column = NotNegative(ReadDecimal(line.substr(k)) - 1);
}

// The word may stand anywhere in the token and in any case, so "#include" and "%INCLUDE" both
// count. The folding covers ASCII letters alone.
bool HoldsIncludeWord(std::string_view token)
{
    std::string upper(token);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper.find(kIncludeWord) != std::string::npos;
}

// The comparison respects case, and a plain ".h" or ".c" does not count, so CPLUS_INCLUDE_PATH is
// left out for such files.
bool IsCppSource(const std::string& name)
{
    static constexpr std::array<std::string_view, 10> kEndings = {
        ".cpp", ".cc", ".cxx", ".c++", ".hpp", ".hh", ".hxx", ".h++", ".ipp", ".tcc"};
    return std::any_of(kEndings.begin(), kEndings.end(),
                       [&](std::string_view ending) { return name.ends_with(ending); });
}

// Empty pieces are dropped: "/a::/b" gives "/a" and "/b". SearchIncludeDirectories depends on
// this, as it looks at the last byte of each directory.
std::vector<std::string> SplitDirectories(const std::string& list)
{
    std::vector<std::string> directories;
    std::size_t start = 0;
    // A list without a further colon puts `colon` at its size, and start then becomes size + 1,
    // which ends the loop.
    while (start <= list.size()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) {
            directories.push_back(list.substr(start, colon - start));
        }
        start = colon + 1;
    }
    return directories;
}

// The include directories to search: INCLUDE's when it is set; otherwise
// the compilers' variables, then the system's own directories.
std::vector<std::string> IncludeDirectories(const TagJumpSurroundings& around)
{
    // INCLUDE replaces the other sources altogether. Set but empty, it leaves no directory to
    // search, and an include in angle brackets is then not found.
    if (auto include = around.variable("INCLUDE")) {
        return SplitDirectories(*include);
    }
    std::vector<std::string> directories;
    std::vector<std::string_view> variables = {"CPATH", "C_INCLUDE_PATH"};
    if (IsCppSource(around.editedFileName)) {
        variables.push_back("CPLUS_INCLUDE_PATH");
    }
    // The order is the order of search, since the first directory holding the file wins.
    for (const std::string_view name : variables) {
        if (auto list = around.variable(name)) {
            for (std::string& directory : SplitDirectories(*list)) {
                directories.push_back(std::move(directory));
            }
        }
    }
    directories.push_back("/usr/local/include");
    directories.push_back("/usr/include");
    return directories;
}

std::optional<std::string> SearchIncludeDirectories(const std::string& name,
                                                    const TagJumpSurroundings& around)
{
    for (std::string directory : IncludeDirectories(around)) {
        if (directory.back() != '/') {
            directory += '/';
        }
        if (std::string candidate = directory + name; around.isFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// An include directive from the end of its first token: the name in quotes
// (beside the edited file) or in angle brackets (on the include path).
std::optional<TagPlace> ReadInclude(std::string_view line, std::size_t tokenEnd,
                                    const TagJumpSurroundings& around)
{
    // In a line holding #include "a.h" the token ends at 8, the quotes stand at 9 and 13, and the
    // name is the 3 bytes from 10. A NUL before the name or inside it makes the line no directive.
    const std::size_t open = line.find_first_of("\"<", tokenEnd);
    if (open == std::string_view::npos || line.substr(tokenEnd, open - tokenEnd).find('\0') !=
                                              std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = line.find_first_of("\">", open + 1);
    // Either closing mark is accepted after either opening one; the opening mark alone decides
    // where the file is looked for.
    if (close == std::string_view::npos ||
        line.substr(open + 1, close - open - 1).find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string name(line.substr(open + 1, close - open - 1));
    TagPlace place;
    if (line[open] == '<') {
        auto found = SearchIncludeDirectories(name, around);
        if (!found) {
            return std::nullopt;
        }
        place.path = *found;
    } else {
        place.path = PathNear(name, around);
    }
    // The rest of the line after the closing mark is read for a line and a column, as it is after
    // a plain file name.
    ReadLineAndColumn(line, close + 1, &place);
    return place;
}

bool AllDigits(std::string_view text)
{
    // An empty text is refused, so a colon with no number behind it does not end a path.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A tool names files relative to where it ran, which the editor cannot
// know: beside the edited file first, then the start directory.
std::optional<std::string> ExistingToolPath(const std::string& name, const TagJumpSurroundings& around)
{
    // The name must not be empty. ReadToolMessageLine sees to that by skipping a colon at position
    // 0.
    if (name.front() == '/') {
        return around.isFile(name) ? std::optional<std::string>(name) : std::nullopt;
    }
    for (const std::string* directory : {&around.fileDirectory, &around.startDirectory}) {
        // An empty directory is skipped; with the slash added it would turn into the root
        // directory.
        if (directory->empty()) {
            continue;
        }
        std::string path = *directory;
        if (path.back() != '/') {
            path += '/';
        }
        path += name;
        if (around.isFile(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TagPlace> ReadTagJumpLine(std::string_view line, const TagJumpSurroundings& around)
{
    if (line.empty()) {
        return std::nullopt;
    }
    const std::size_t start = SkipDelimiters(line, 0);
    // The token ends at '(' or a blank, so "a.c(3)" and "a.c 3" both give "a.c". With no such byte
    // it runs to the line's end.
    const std::size_t end = std::min(line.find_first_of("( ", start), line.size());
    const std::string_view token = line.substr(start, end - start);
    if (HoldsIncludeWord(token)) {
        return ReadInclude(line, end, around);
    }
    TagPlace place;
    // The path is not checked for existence here; TagJumpTarget does that before it accepts the
    // place.
    place.path = PathNear(std::string(token), around);
    ReadLineAndColumn(line, end, &place);
    return place;
}

std::optional<TagPlace> ReadToolMessageLine(std::string_view line, const TagJumpSurroundings& around)
{
    std::size_t k = line.find_first_not_of(" \t");
    if (k == std::string_view::npos) {
        return std::nullopt;
    }
    // The continuation lines of an include chain are indented, so the blanks must go before the
    // prefixes are compared.
    line.remove_prefix(k);
    if (line.starts_with(kIncludedFrom)) {
        line.remove_prefix(kIncludedFrom.size());
    } else if (line.starts_with(kFrom)) {
        line.remove_prefix(kFrom.size());  // the further lines of an include chain
    }
    // Every colon followed by a line number and ':' or ',' may end the path;
    // the leftmost whose path is a file wins.
    for (std::size_t colon = line.find(':'); colon != std::string_view::npos;
         colon = line.find(':', colon + 1)) {
        if (colon == 0) {
            continue;
        }
        const std::size_t numberEnd = std::min(line.find_first_not_of("0123456789", colon + 1), line.size());
        const std::string_view number = line.substr(colon + 1, numberEnd - colon - 1);
        // The number may also end the line, as in "a.c:10". The comma is there for include chains,
        // whose lines can end in "a.h:3,".
        if (!AllDigits(number) || (numberEnd < line.size() && line[numberEnd] != ':' && line[numberEnd] != ',')) {
            continue;
        }
        const auto path = ExistingToolPath(std::string(line.substr(0, colon)), around);
        if (!path) {
            continue;
        }
        TagPlace place;
        place.path = *path;
        place.line = NotNegative(ReadDecimal(number) - 1);
        if (numberEnd < line.size() && line[numberEnd] == ':') {
            const std::size_t columnEnd =
                std::min(line.find_first_not_of("0123456789", numberEnd + 1), line.size());
            const std::string_view column = line.substr(numberEnd + 1, columnEnd - numberEnd - 1);
            // A column counts only with another colon behind it. In "a.c:10:20 items" the 20
            // belongs to the message, and the column keeps its initial value.
            if (AllDigits(column) && columnEnd < line.size() && line[columnEnd] == ':') {
                place.column = NotNegative(ReadDecimal(column) - 1);
            }
        }
        return place;
    }
    return std::nullopt;
}

std::optional<TagPlace> TagJumpTarget(std::string_view line, const TagJumpSurroundings& around)
{
    // For "src/a.c:10:5: error" the first reading takes "src/a.c:10:5:" as the file name. When no
    // such file exists, the line goes on to the second reading.
    if (auto place = ReadTagJumpLine(line, around); place && around.isFile(place->path)) {
        return place;
    }
    return ReadToolMessageLine(line, around);
}
