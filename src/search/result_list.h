// The lines of the text that hold a search string, as the search dialog's
// result list shows them: "%4d %s", the 1-based line number and the line
// from the start of the word that holds its first match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct LineIndex;

// Calls `found` with each line (0-based) that holds a match of `needle` on
// character boundaries and the offset of its first match, in line order,
// stored texts only (the line being edited as last committed).  Stops when
// `found` answers false or `stopRequested` answers true; the latter is asked
// before the first line and between pieces of the scan.
void ForEachMatchingLine(const LineIndex& index, std::string_view needle,
                         const std::function<bool(std::int32_t line, std::size_t at)>& found,
                         const std::function<bool()>& stopRequested);

// The result item for line `lineNumber` (1-based) whose first match starts
// at `matchAt`: the text shown starts after the nearest blank before the
// match (the tab does not count), or at the line's start.
std::string ResultItemText(std::int32_t lineNumber, std::string_view line, std::size_t matchAt);

// The line number an item starts with, 0 when it starts with none.
std::int32_t ItemLineNumber(std::string_view item);
