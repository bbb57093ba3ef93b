/*
 * Finds function definitions by text patterns alone, in one forward pass with two states. With no
 * candidate open, the pass jumps to the next line holding a left parenthesis and tests the word
 * before it. With one open, it waits for a line holding a right parenthesis, and a look-ahead from
 * there decides whether a left brace follows. Byte sets built at compile time drive the tests on
 * single characters.
 */
#include "search/function_scan.h"

#include <array>
#include <cctype>

namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeSet(std::string_view members)
{
    ByteSet set{};
    set[0] = true;  // every set holds the NUL byte
    for (const char c : members) {
        set[static_cast<unsigned char>(c)] = true;
    }
    return set;
}

constexpr ByteSet kWhite = MakeSet(" \t");
constexpr ByteSet kKeywordFollower = MakeSet(" \t(");
constexpr ByteSet kOperator = MakeSet("(){}[]^`@'&%\\\"!#+?*+-/~=");
constexpr std::string_view kNotNames[] = {"if", "while", "for", "defined", "switch"};

bool In(const ByteSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

// The byte at k, NUL past the end.
char At(std::string_view line, std::size_t k) { return k < line.size() ? line[k] : '\0'; }

// The comparison ignores case and also needs a byte of kKeywordFollower after the word, so "IF ("
// is rejected while "iffy(" stays a name.
bool IsNotAName(std::string_view line, std::size_t start)
{
    for (const std::string_view word : kNotNames) {
        if (start + word.size() > line.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(line[start + k])) == word[k];
        }
        if (same && In(kKeywordFollower, At(line, start + word.size()))) {
            return true;
        }
    }
    return false;
}

// Whether line `line`, whose first left parenthesis is at `paren`, starts
// a candidate.
bool StartsCandidate(std::string_view line, std::size_t paren)
{
    // Walks back from the parenthesis over the gap, then over the word: in "int main (" paren is
    // 9, end becomes 8 and start 4.
    std::size_t end = paren;
    while (end > 0 && In(kWhite, line[end - 1])) {
        --end;
    }
    std::size_t start = end;
    while (start > 0 && !In(kWhite, line[start - 1])) {
        --start;
    }
    if (IsNotAName(line, start)) {
        return false;
    }
    // The range takes in the gap as well as the word. In "x = (a" the word is "=", itself an
    // operator, so the line is dropped.
    for (std::size_t k = start; k < paren; ++k) {
        if (In(kOperator, line[k])) {
            return false;
        }
    }
    return true;
}

// From byte `k` of line `i`: blanks, tabs, line ends and comments up to a
// left brace.
bool BodyFollows(const ScannedLines& lines, std::int32_t i, std::size_t k)
{
    bool inComment = false;
    std::string_view line = lines.Line(i);
    for (;;) {
        if (k >= line.size()) {
            // Reached at once when the right parenthesis ends its line. An open comment carries
            // over to the next line, and `i` is a copy, so the caller's scan does not skip the
            // lines read ahead here.
            do {
                if (++i >= lines.Count()) {
                    return false;
                }
                line = lines.Line(i);
            } while (line.empty());
            k = 0;
            continue;
        }
        const char c = line[k];
        const char next = At(line, k + 1);
        if (inComment) {
            if (c == '*' && next == '/') {
                inComment = false;
                k += 2;
            } else {
                ++k;
            }
            continue;
        }
        if (c == '/') {
            if (next == '*') {
                inComment = true;
                k += 2;
            } else if (next == '/') {
                k = line.size();
            } else {
                return false;
            }
            continue;
        }
        if (In(kWhite, c)) {
            ++k;
            continue;
        }
        // The first byte outside blanks and comments decides, so the semicolon of a prototype
        // gives false.
        return c == '{';
    }
}

}  // namespace

void ScanFunctionDefinitions(const ScannedLines& lines, const std::function<bool(std::int32_t line)>& found)
{
    std::int32_t candidate = -1;
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
        if (candidate < 0) {
            // Lines without a left parenthesis cannot start one.
            i = lines.NextLineWith(i, '(');
            if (i < 0) {
                return;
            }
            const std::string_view line = lines.Line(i);
            if (!StartsCandidate(line, line.find('('))) {
                continue;
            }
            candidate = i;
        }
        const std::string_view line = lines.Line(i);
        const std::size_t close = line.find(')');
        if (close == std::string_view::npos) {
            continue;
        }
        const std::int32_t start = candidate;
        // Cleared whether or not a body follows, so that the next round looks for a fresh
        // candidate from the following line.
        candidate = -1;
        if (BodyFollows(lines, i, close + 1) && !found(start)) {
            return;
        }
    }
}
