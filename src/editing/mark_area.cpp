/*
 * Orders the two ends of a mark and works out which bytes of a line they cover, keeping
 * double-byte characters whole. It shares no state; NormaliseMark comes first, as the other
 * functions take the start as the smaller edge.
 */
#include "editing/mark_area.h"

#include <algorithm>
#include <utility>

#include "core/mark.h"
#include "view/view_geometry.h"

MarkArea NormaliseMark(const MarkState& mark, bool box)
{
    MarkArea area{mark.anchorLine, mark.anchorColumn, mark.endLine, mark.endColumn};
    if (area.endLine < area.startLine ||
        (area.endLine == area.startLine && area.endColumn < area.startColumn)) {
        std::swap(area.startLine, area.endLine);
        std::swap(area.startColumn, area.endColumn);
    }
    if (box && area.endColumn < area.startColumn) {
        std::swap(area.startColumn, area.endColumn);
    }
    return area;
}

MarkArea BlockEdgesOffCharacters(MarkArea area, std::string_view startLine, std::string_view endLine)
{
    if (area.startColumn < static_cast<int>(startLine.size()) && IsSecondByteOf(startLine, area.startColumn)) {
        ++area.startColumn;
    }
    if (area.endColumn < static_cast<int>(endLine.size()) && IsSecondByteOf(endLine, area.endColumn)) {
        --area.endColumn;
    }
    return area;
}

bool IsEmptyArea(const MarkArea& area, bool box)
{
    return area.startColumn == area.endColumn && (box || area.startLine == area.endLine);
}

ByteRange ColumnRange(std::string_view line, std::int32_t startColumn, std::int32_t endColumn)
{
    const int length = static_cast<int>(line.size());
    if (startColumn >= length || endColumn <= startColumn) {
        return {};
    }
    int first = startColumn;
    if (first > 0 && IsSecondByteOf(line, first)) {
        ++first;
    }
    int last = std::min<std::int32_t>(endColumn, length);
    // With characters in bytes 4-5 and 6-7 of a longer line, columns 5 to 7 cut both, and the
    // range is empty at 6.
    if (last < length && IsSecondByteOf(line, last)) {
        --last;
    }
    return {first, std::max(first, last)};
}
