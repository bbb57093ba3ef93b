/*
 * Collects the lines that match a search string and turns them into list items and back. The scan
 * works in pieces, with a fast byte search proposing a line and a second search confirming it. An
 * item begins with its line number, which can be read back from the text alone.
 */
#include "search/result_list.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "search/line_search.h"
#include "search/text_match.h"
#include "store/line_index.h"

namespace {
// Lines looked at between two questions whether to stop.
constexpr std::int32_t kLinesPerPiece = 1 << 15;
}  // namespace

void ForEachMatchingLine(const LineIndex& index, std::string_view needle,
                         const std::function<bool(std::int32_t line, std::size_t at)>& found,
                         const std::function<bool()>& stopRequested)
{
    std::int32_t from = 0;
    while (!stopRequested()) {
        // Read anew for every piece, so the scan follows a count that changes between pieces.
        const std::int32_t count = index.count.load();
        if (from >= count) {
            return;
        }
        // Comparing the remainder keeps the sum from overflowing near the largest line number.
        const std::int32_t pieceEnd = count - from > kLinesPerPiece ? from + kLinesPerPiece : count;
        const std::optional<RawHit> hit = NextRawHit(index, from, pieceEnd, needle);
        if (!hit) {
            from = pieceEnd;
            continue;
        }
        const std::optional<LineEntry> entry = LineIndexEntry(&index, hit->line);
        if (entry) {
            const std::string_view line(entry->text, entry->length);
            // The raw hit may lie at any byte position, so the line is searched again from there
            // under FindInLine's rules. A line refused here is passed over.
            const std::size_t at = FindInLine(line, needle, hit->at);
            if (at != kNoMatch && !found(hit->line, at)) {
                return;
            }
        }
        from = hit->line + 1;
    }
}

std::string ResultItemText(std::int32_t lineNumber, std::string_view line, std::size_t matchAt)
{
    std::size_t start = std::min(matchAt, line.size());
    while (start > 0 && line[start - 1] != ' ') {
        --start;
    }
    char number[16];
    const int length = std::snprintf(number, sizeof number, "%4ld ", static_cast<long>(lineNumber));
    std::string item(number, static_cast<std::size_t>(length));
    item.append(line.substr(start));
    return item;
}

std::int32_t ItemLineNumber(std::string_view item)
{
    std::string digits;
    std::size_t k = 0;
    while (k < item.size() && item[k] == ' ') {
        ++k;
    }
    // Nine digits at most, so the value fits 32 bits. Text without a number gives 0.
    while (k < item.size() && item[k] >= '0' && item[k] <= '9' && digits.size() < 9) {
        digits.push_back(item[k++]);
    }
    return digits.empty() ? 0 : static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}
