// Feeds arbitrary bytes to the text loader's line cutting and compares the
// pieces with a plain byte-by-byte reading of the same rules: lines end at
// CR, LF, CR LF, LF CR or 0x1A; a 0x1A, or a NUL at the start of a line
// after the first, ends the text; longer lines are cut at character
// boundaries.  The fast scan may look 64 bytes at a time, never past the end.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "store/line_scanner.h"

namespace {

using Pieces = std::vector<std::pair<std::size_t, std::uint32_t>>;

void CutLikeTheLoader(const char* data, std::size_t start, std::size_t length, Pieces* pieces)
{
    while (length > kLongestLine) {
        std::size_t i = 0;
        while (i < kLongestLine) {
            i += cp932::IsLeadByte(static_cast<unsigned char>(data[start + i])) ? 2 : 1;
        }
        const std::uint32_t piece = i > kLongestLine ? kLongestLine - 1 : kLongestLine;
        pieces->emplace_back(start, piece);
        start += piece;
        length -= piece;
    }
    pieces->emplace_back(start, static_cast<std::uint32_t>(length));
}

Pieces Reference(const char* data, std::size_t size)
{
    Pieces pieces;
    std::size_t p = 0;
    for (bool first = true;; first = false) {
        if (!first && (p >= size || data[p] == kEndOfText || data[p] == '\0')) {
            break;
        }
        std::size_t e = p;
        while (e < size && !IsLineEndByte(data[e])) {
            ++e;
        }
        CutLikeTheLoader(data, p, e - p, &pieces);
        p = e;
        if (p < size && (data[p] == kCarriageReturn || data[p] == kLineFeed)) {
            const char pair = data[p] == kCarriageReturn ? kLineFeed : kCarriageReturn;
            ++p;
            if (p < size && data[p] == pair) {
                ++p;
            }
        }
    }
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0) {
        return 0;  // the loader never scans an empty image
    }
    // A copy of exactly `size` bytes, so a read past the end is caught.
    std::vector<char> image(bytes, bytes + size);
    const char* data = image.data();
    LineScanner scanner;
    scanner.begin = data;
    scanner.end = data + size;
    Pieces pieces;
    ScanPieces(scanner, [&](const char* start, std::uint32_t length) {
        pieces.emplace_back(static_cast<std::size_t>(start - data), length);
        return true;
    });
    if (pieces != Reference(data, size)) {
        __builtin_trap();
    }
    return 0;
}
