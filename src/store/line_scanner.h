// Cutting a file image into lines.  A line ends at CR, LF, CR LF, LF CR or
// 0x1A, or at the end of the image; a 0x1A, or a NUL at the start of any line
// but the first, ends the text.  Lines longer than a line may hold are cut
// into pieces at character boundaries.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp932.h"

inline constexpr char kLineFeed = 0x0A;
inline constexpr char kCarriageReturn = 0x0D;
inline constexpr char kEndOfText = 0x1A;
inline constexpr std::uint32_t kLongestLine = 255;

struct LineScanner {
    const char* begin = nullptr;
    const char* end = nullptr;     // one past the last byte of the image
    const char* cursor = nullptr;  // null until the first line is taken
    const char* stop = nullptr;    // the 0x1A or NUL that ended the text early
    // The line-end bytes of the 64 bytes from `block` on that the scan has
    // not passed yet, one bit each: a block is looked at once, not per line.
    const char* block = nullptr;
    std::uint64_t hits = 0;
};

struct ScannedLine {
    const char* start = nullptr;
    std::uint32_t length = 0;
};

inline bool IsLineEndByte(char b) { return b == kCarriageReturn || b == kLineFeed || b == kEndOfText; }

// One bit per CR, LF or 0x1A among the 64 bytes from p on (fewer at the
// end, which is never read past).
inline std::uint64_t LineEndBits(const char* p, const char* end)
{
#if defined(__SSE2__)
    if (end - p >= 64) {
        const __m128i cr = _mm_set1_epi8(kCarriageReturn);
        const __m128i lf = _mm_set1_epi8(kLineFeed);
        const __m128i eot = _mm_set1_epi8(kEndOfText);
        const auto bits16 = [&](int offset) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                              _mm_cmpeq_epi8(v, eot));
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hits)));
        };
        return bits16(0) | bits16(16) << 16 | bits16(32) << 32 | bits16(48) << 48;
    }
#endif
    std::uint64_t bits = 0;
    const auto n = static_cast<int>(end - p < 64 ? end - p : 64);
    for (int i = 0; i < n; ++i) {
        bits |= static_cast<std::uint64_t>(IsLineEndByte(p[i])) << i;
    }
    return bits;
}

// The first CR, LF or 0x1A at or after p, or the end.
inline const char* FindLineEnd(LineScanner& scanner, const char* p)
{
    std::uint64_t hits = 0;
    if (scanner.block != nullptr && p >= scanner.block && p - scanner.block < 64) {
        hits = scanner.hits & (~std::uint64_t{0} << (p - scanner.block));
    } else {
        scanner.block = p;
        hits = LineEndBits(p, scanner.end);
    }
    while (hits == 0) {
        const char* next = scanner.block + 64;
        if (next >= scanner.end) {
            scanner.hits = 0;
            return scanner.end;
        }
        scanner.block = next;
        hits = LineEndBits(next, scanner.end);
    }
    scanner.hits = hits;
    return scanner.block + __builtin_ctzll(hits);
}

// The next line, or false at the end of the text.
inline bool NextLine(LineScanner& scanner, ScannedLine* line)
{
    const char* p = scanner.cursor;
    if (p == nullptr) {
        p = scanner.begin;
    } else if (p >= scanner.end) {
        return false;
    } else if (*p == kEndOfText || *p == '\0') {
        scanner.stop = p;
        return false;
    }
    const char* lineEnd = FindLineEnd(scanner, p);
    line->start = p;
    line->length = static_cast<std::uint32_t>(lineEnd - p);
    p = lineEnd;
    if (p < scanner.end && (*p == kCarriageReturn || *p == kLineFeed)) {
        const char pairedWith = *p == kCarriageReturn ? kLineFeed : kCarriageReturn;
        ++p;
        if (p < scanner.end && *p == pairedWith) {
            ++p;
        }
    }
    scanner.cursor = p;
    return true;
}

// The first byte of the image the text did not take in: the one after the
// 0x1A, or the NUL; null when the text ran to the end.  Asked once NextLine
// has reported the end.
inline const char* FirstByteLeftOut(const LineScanner& scanner)
{
    if (scanner.stop == nullptr) {
        return nullptr;
    }
    return *scanner.stop == kEndOfText ? scanner.stop + 1 : scanner.stop;
}

// The length of the first piece of a line longer than kLongestLine: a
// double-byte character that would straddle the cut goes to the next piece.
// Characters are walked from the piece's start, since a byte that looks like
// a lead byte may be a second byte.
inline std::uint32_t FirstPieceLength(const char* start)
{
    std::uint32_t i = 0;
    while (i < kLongestLine) {
        i += cp932::IsLeadByte(static_cast<unsigned char>(start[i])) ? 2 : 1;
    }
    return i > kLongestLine ? kLongestLine - 1 : kLongestLine;
}

// Takes the lines the scanner yields, cut into pieces a line may hold, and
// hands each piece to add(start, length) until add answers false.  Answers
// how many lines had to be cut.
template <typename Add>
std::int32_t ScanPieces(LineScanner& scanner, Add&& add)
{
    std::int32_t linesCut = 0;
    ScannedLine line;
    while (NextLine(scanner, &line)) {
        if (line.length > kLongestLine) {
            ++linesCut;
            while (line.length > kLongestLine) {
                const std::uint32_t piece = FirstPieceLength(line.start);
                if (!add(line.start, piece)) {
                    return linesCut;
                }
                line.start += piece;
                line.length -= piece;
            }
        }
        if (!add(line.start, line.length)) {
            return linesCut;
        }
    }
    return linesCut;
}
