/*
 * Cuts an image by searching forward from evenly spaced positions for a line end. Each cut ends
 * the last part before that line end and opens a new one behind it, which runs to the image's end
 * until a later cut shortens it. The line end itself lies in neither part.
 */
#include "store/image_parts.h"

#include <algorithm>

namespace {

bool IsCrOrLf(char b) { return b == kCarriageReturn || b == kLineFeed; }

// The first line end in [from, to) that follows a line byte, or null.
const char* BoundaryIn(const char* from, const char* to)
{
    for (const char* p = from; p < to; ++p) {
        if (IsCrOrLf(*p) && !IsCrOrLf(p[-1])) {
            return p;
        }
    }
    return nullptr;
}

// Steps over the line end at p: CR LF and LF CR count as one.
const char* PastLineEnd(const char* p, const char* end)
{
    const char pairedWith = *p == kCarriageReturn ? kLineFeed : kCarriageReturn;
    ++p;
    return p < end && *p == pairedWith ? p + 1 : p;
}

}  // namespace

std::vector<ImagePart> SplitAtLineEnds(const char* begin, const char* end, std::size_t firstBytes,
                                       std::size_t parts)
{
    std::vector<ImagePart> result{{begin, end}};
    const auto size = static_cast<std::size_t>(end - begin);
    firstBytes = std::min(firstBytes, size);
    const std::size_t rest = size - firstBytes;
    for (std::size_t k = 1; k < parts; ++k) {
        // With 100 bytes, firstBytes 10 and 4 parts, the searches cover 10 to 40, 40 to 70 and 70
        // to 100.
        const char* nominal = begin + firstBytes + rest * (k - 1) / (parts - 1);
        // Starting past the last part's first byte keeps BoundaryIn's look at p[-1] inside that
        // part.
        const char* from = std::max(nominal, result.back().from + 1);
        const char* to = begin + firstBytes + rest * k / (parts - 1);
        if (from >= to) {
            continue;
        }
        if (const char* boundary = BoundaryIn(from, to)) {
            result.back().to = boundary;
            result.push_back({PastLineEnd(boundary, end), end});
        }
    }
    return result;
}

LineScanner ScannerFor(const ImagePart& part, bool first)
{
    LineScanner scanner{part.from, part.to};
    if (!first) {
        scanner.cursor = part.from;
    }
    return scanner;
}
