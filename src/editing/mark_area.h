// The marked area in text order, and the byte range of one line that a box
// (or a one-line block) covers.
#pragma once

#include <cstdint>
#include <string_view>

struct MarkState;

struct MarkArea {
    std::int32_t startLine = 0;
    std::int32_t startColumn = 0;
    std::int32_t endLine = 0;
    std::int32_t endColumn = 0;  // exclusive
};

// Block: the earlier position starts.  Box: the smaller line and the smaller
// column start, each on its own.
MarkArea NormaliseMark(const MarkState& mark, bool box);

// A block over several lines with its edge columns moved off the second
// byte of a character, so that the character stays whole on its line: the
// start one byte right, the end one byte left.  Edits made after marking
// can leave an edge there.
MarkArea BlockEdgesOffCharacters(MarkArea area, std::string_view startLine, std::string_view endLine);

// True when the area holds nothing: equal columns in a box, the same
// position in a block.
bool IsEmptyArea(const MarkArea& area, bool box);

struct ByteRange {
    int first = 0;  // first byte covered
    int last = 0;   // one past the last byte; last <= first means none
};

// Columns startColumn..endColumn-1 of `line`, leaving out a double-byte
// character that either edge cuts and what lies past the line's end.
ByteRange ColumnRange(std::string_view line, std::int32_t startColumn, std::int32_t endColumn);
