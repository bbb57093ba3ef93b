// CP932 to and from UTF-8, UTF-16 and UTF-32.  Characters are cut by the
// lead-byte rule; the code tables (cp932_tables) do the rest.
#include "platform/cp932.h"

#include "platform/text/cp932_tables.h"

namespace cp932 {
namespace {

// Lies above 0x10FFFF, so no decoded code point can equal it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes one character like DecodeChar, reporting kNoChar where DecodeChar
// shows the substitute.
std::size_t DecodeRaw(std::string_view bytes, char32_t* codePoint)
{
    // Zero is returned for empty input only, and *codePoint is then left unset.
    if (bytes.empty()) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (!IsLeadByte(b0)) {
        *codePoint = tables::DecodeSingle(b0);
        return 1;
    }
    // A lead byte with nothing after it still counts as one byte, so callers move on.
    if (bytes.size() == 1) {
        *codePoint = tables::kNoChar;
        return 1;
    }
    *codePoint = tables::DecodePair(b0, static_cast<unsigned char>(bytes[1]));
    // Both bytes are consumed even when the table has no character for the pair.
    return 2;
}

// The loop ends because DecodeChar covers at least one byte of any input that is not empty.
template <typename Sink>
void ForEachChar(std::string_view bytes, Sink sink)
{
    char32_t codePoint = 0;
    while (!bytes.empty()) {
        bytes.remove_prefix(DecodeChar(bytes, &codePoint));
        sink(codePoint);
    }
}

// Expects a valid code point and does no checks. U+3042 takes the three-byte branch and gives E3
// 81 82.
void AppendUtf8(char32_t c, std::string* out)
{
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendUtf16(char32_t c, std::u16string* out)
{
    if (c < 0x10000) {
        out->push_back(static_cast<char16_t>(c));
    } else {
        // The 20 bits left are split in halves of ten: U+1F600 leaves 0xF600, giving D83D DE00.
        c -= 0x10000;
        out->push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
}

// The next code point of well-formed UTF-8, or kMalformed (skipping one byte).
char32_t NextUtf8(std::string_view utf8, std::size_t* pos)
{
    const auto b0 = static_cast<unsigned char>(utf8[*pos]);
    // Stepping past the first byte before any check makes every failure skip just that byte. A
    // cut-off E3 81 is therefore reported as two malformed characters.
    ++*pos;
    if (b0 < 0x80) {
        return b0;
    }
    // 0x80 to 0xBF are continuation bytes, C0 and C1 could only start overlong forms, and bytes
    // above F4 would exceed 0x10FFFF.
    if (b0 < 0xC2 || b0 > 0xF4) {
        return kMalformed;
    }
    const std::size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
    // Keeps the payload bits of the first byte: five, four or three for one, two or three further
    // bytes.
    char32_t c = b0 & (0x3F >> extra);
    if (utf8.size() - *pos < extra) {
        return kMalformed;
    }
    for (std::size_t i = 0; i < extra; ++i) {
        const auto b = static_cast<unsigned char>(utf8[*pos + i]);
        if ((b & 0xC0) != 0x80) {
            return kMalformed;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // E0 80 80, for example, yields 0, below the 0x800 that a three-byte form must reach. Encoded
    // surrogates are refused too.
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kMalformed;
    }
    *pos += extra;
    return c;
}

// The next code point of well-formed UTF-16, or kMalformed (a lone surrogate).
char32_t NextUtf16(std::u16string_view utf16, std::size_t* pos)
{
    const char32_t u0 = utf16[(*pos)++];
    if (u0 < 0xD800 || u0 > 0xDFFF) {
        return u0;
    }
    // A low surrogate may not come first, and a high one needs a unit after it.
    if (u0 >= 0xDC00 || *pos == utf16.size()) {
        return kMalformed;
    }
    const char32_t u1 = utf16[*pos];
    // The second unit is not consumed here, so it is read on its own next: D83D 0041 gives a
    // malformed character, then "A".
    if (u1 < 0xDC00 || u1 > 0xDFFF) {
        return kMalformed;
    }
    ++*pos;
    return 0x10000 + ((u0 - 0xD800) << 10) + (u1 - 0xDC00);
}

// The table comes first, so the transliterating converter sees only characters it lacks. Something
// is appended in every case, as EncodeLoose falls back to "?" itself.
void AppendLoose(char32_t c, std::string* out)
{
    if (c == kMalformed) {
        out->push_back('?');
    } else if (!tables::EncodeExact(c, out)) {
        tables::EncodeLoose(c, out);
    }
}

}  // namespace

std::size_t DecodeChar(std::string_view bytes, char32_t* codePoint)
{
    const std::size_t covered = DecodeRaw(bytes, codePoint);
    // The check on covered keeps empty input from reading a *codePoint that DecodeRaw never set.
    if (covered != 0 && *codePoint == tables::kNoChar) {
        *codePoint = kSubstitute;
    }
    return covered;
}

std::u32string ToUtf32(std::string_view bytes)
{
    std::u32string out;
    ForEachChar(bytes, [&](char32_t c) { out.push_back(c); });
    return out;
}

std::string ToUtf8(std::string_view bytes)
{
    std::string out;
    ForEachChar(bytes, [&](char32_t c) { AppendUtf8(c, &out); });
    return out;
}

std::u16string ToUtf16(std::string_view bytes)
{
    std::u16string out;
    ForEachChar(bytes, [&](char32_t c) { AppendUtf16(c, &out); });
    return out;
}

bool ToUtf8Exact(std::string_view bytes, std::string* utf8Out)
{
    std::string out;
    char32_t c = 0;
    while (!bytes.empty()) {
        // Calls DecodeRaw, not DecodeChar, so that a missing character is noticed before the
        // substitute replaces it.
        bytes.remove_prefix(DecodeRaw(bytes, &c));
        if (c == tables::kNoChar) {
            return false;
        }
        AppendUtf8(c, &out);
    }
    *utf8Out = std::move(out);
    return true;
}

// Cannot fail: malformed bytes become "?" one at a time, and the rest goes through AppendLoose.
std::string FromUtf8(std::string_view utf8)
{
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        AppendLoose(NextUtf8(utf8, &pos), &out);
    }
    return out;
}

std::string FromUtf16(std::u16string_view utf16)
{
    std::string out;
    for (std::size_t pos = 0; pos < utf16.size();) {
        AppendLoose(NextUtf16(utf16, &pos), &out);
    }
    return out;
}

// Accepts table characters only, without the iconv fallback of EncodeChar. *cp932Out is written
// only once the whole text has converted.
bool FromUtf8Exact(std::string_view utf8, std::string* cp932Out)
{
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextUtf8(utf8, &pos);
        if (c == kMalformed || !tables::EncodeExact(c, &out)) {
            return false;
        }
    }
    *cp932Out = std::move(out);
    return true;
}

bool EncodeChar(char32_t codePoint, std::string* cp932Out)
{
    std::string out;
    // A failed EncodeExact appends nothing, so EncodeStrict starts with an empty string. It asks
    // iconv without transliteration, so no lookalike is accepted.
    if (!tables::EncodeExact(codePoint, &out) && !tables::EncodeStrict(codePoint, &out)) {
        return false;
    }
    *cp932Out = std::move(out);
    return true;
}

}  // namespace cp932
