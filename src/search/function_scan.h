// Finding the C function definitions of a text, line by line: a name right
// before a left parenthesis whose first right parenthesis is followed, across
// blanks, tabs, line ends and comments, by a left brace.  A heuristic, not a
// parser: "if", "while", "for", "defined" and "switch" are no names, and a
// name or gap holding an operator character makes no candidate.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The lines the scan reads.
class ScannedLines {
public:
    virtual ~ScannedLines() = default;
    virtual std::int32_t Count() const = 0;
    // Line i's bytes (empty for a line without text).
    virtual std::string_view Line(std::int32_t i) const = 0;
    // The first line at or after `from` holding `byte`, or -1.
    virtual std::int32_t NextLineWith(std::int32_t from, char byte) const = 0;
};

// Calls `found` with the line (0-based) that holds each definition's left
// parenthesis, in line order, until it answers false.
void ScanFunctionDefinitions(const ScannedLines& lines, const std::function<bool(std::int32_t line)>& found);
