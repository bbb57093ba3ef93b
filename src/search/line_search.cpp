#include "search/line_search.h"

#include <algorithm>
#include <cstring>

#include "store/line_index.h"
#include "store/text_store_lock.h"

namespace {

// Lines of the image are at most a line end apart (a cut long line, none).
constexpr std::ptrdiff_t kLargestLineEnd = 2;
constexpr std::ptrdiff_t kFirstStretch = 1024;
constexpr std::ptrdiff_t kLongestStretch = 1 << 20;

bool InImage(const LineEntry& entry) { return entry.owned == 0 && entry.text != nullptr; }

const char* Find(const char* from, const char* end, std::string_view needle)
{
    if (end - from < static_cast<std::ptrdiff_t>(needle.size())) {
        return nullptr;
    }
    return static_cast<const char*>(memmem(from, static_cast<std::size_t>(end - from), needle.data(), needle.size()));
}

// The last line of [first, last) whose text starts at or before `p`; their
// texts lie in increasing order.
std::int32_t LineHolding(const LineEntries& entries, std::int32_t first, std::int32_t last, const char* p)
{
    while (last - first > 1) {
        const std::int32_t middle = first + (last - first) / 2;
        if (entries[middle].text <= p) {
            first = middle;
        } else {
            last = middle;
        }
    }
    return first;
}

}  // namespace

std::optional<RawHit> NextRawHit(const LineIndex& index, std::int32_t from, std::int32_t end, std::string_view needle)
{
    if (needle.empty()) {
        return std::nullopt;
    }
    TextStoreGuard guard;
    const LineEntries& entries = index.entries;
    end = std::min(end, index.count.load());
    std::int32_t i = std::max(from, 0);
    std::ptrdiff_t stretchBytes = kFirstStretch;
    while (i < end) {
        const LineEntry& first = entries[i];
        if (!InImage(first)) {
            if (first.length > 0 && first.text != nullptr) {
                if (const char* p = Find(first.text, first.text + first.length, needle)) {
                    return RawHit{i, static_cast<std::size_t>(p - first.text)};
                }
            }
            ++i;
            continue;
        }
        // The stretch of the image from line i to line j - 1: short at
        // first, so that a hit close by costs little, and longer while
        // nothing is found.
        const char* stretchEnd = first.text + first.length;
        LineEntryWalk next(entries, i + 1);
        while (next.index() < end && stretchEnd - first.text < stretchBytes && InImage(*next) &&
               next->text >= stretchEnd && next->text - stretchEnd <= kLargestLineEnd) {
            stretchEnd = next->text + next->length;
            ++next;
        }
        const std::int32_t j = next.index();
        stretchBytes = std::min(stretchBytes * 2, kLongestStretch);
        for (const char* p = Find(first.text, stretchEnd, needle); p != nullptr; p = Find(p + 1, stretchEnd, needle)) {
            const std::int32_t k = LineHolding(entries, i, j, p);
            const LineEntry& line = entries[k];
            if (p + needle.size() <= line.text + line.length) {
                return RawHit{k, static_cast<std::size_t>(p - line.text)};
            }
        }
        i = j;
    }
    return std::nullopt;
}
