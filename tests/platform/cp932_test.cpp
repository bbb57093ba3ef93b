#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cp932::kSubstitute;

// What glibc's CP932 table holds, measured over every cell below.  Valid:
// cells that decode.  Twins: cells whose code point encodes to another cell
// (the NEC row 13 and NEC-selected IBM characters that are also in the IBM
// extension or JIS rows).  A change in either number means the converter or
// the C library's table changed.
constexpr int kValidCells = 9604;
constexpr int kTwinCells = 398;

const std::string kMiddleDot = "\x81\x45";  // the one real cell behind U+30FB

bool IsTrailByte(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

std::string Cell(int lead, int trail)
{
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

char32_t DecodeWhole(const std::string& bytes)
{
    char32_t codePoint = 0;
    EXPECT_EQ(cp932::DecodeChar(bytes, &codePoint), bytes.size())
        << "for " << testing::PrintToString(bytes);
    return codePoint;
}

bool Converts(const std::string& cell, char32_t codePoint)
{
    return codePoint != kSubstitute || cell == kMiddleDot;
}

TEST(Cp932Table, EveryCellRoundTripsOrComesBackAsItsTwin)
{
    int valid = 0;
    int twins = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        if (!cp932::IsLeadByte(lead)) {
            continue;
        }
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string cell = Cell(lead, trail);
            const char32_t codePoint = DecodeWhole(cell);
            if (!Converts(cell, codePoint)) {
                continue;
            }
            ASSERT_TRUE(lead >= 0x81 && lead <= 0xFC && IsTrailByte(trail))
                << "a cell outside the code space converts: " << std::hex << lead << " " << trail;
            ++valid;
            std::string back;
            ASSERT_TRUE(cp932::EncodeChar(codePoint, &back)) << std::hex << lead << " " << trail;
            std::string exact;
            ASSERT_TRUE(cp932::FromUtf8Exact(cp932::ToUtf8(cell), &exact));
            EXPECT_EQ(exact, back);
            if (back != cell) {
                ++twins;
                ASSERT_EQ(back.size(), 2u);
                EXPECT_EQ(DecodeWhole(back), codePoint)
                    << "twin of " << std::hex << lead << " " << trail;
            }
        }
    }
    EXPECT_EQ(valid, kValidCells);
    EXPECT_EQ(twins, kTwinCells);
}

// Cells that mean one thing and are often got wrong, and which cell iconv
// picks for a duplicated character.
TEST(Cp932Table, KnownCells)
{
    struct Case {
        std::string cell;
        char32_t codePoint;
        std::string encoded;  // what the code point encodes to
    };
    const Case cases[] = {
        {"\x82\xA0", U'\u3042', "\x82\xA0"},      // hiragana a
        {"\x95\x5C", U'\u8868', "\x95\x5C"},      // trail byte 0x5C
        {"\x81\x5F", U'\uFF3C', "\x81\x5F"},      // full-width backslash
        {"\x81\x60", U'\uFF5E', "\x81\x60"},      // wave dash as Windows reads it
        {"\x87\x40", U'\u2460', "\x87\x40"},      // circled 1, NEC row 13
        {"\xF0\x40", U'\uE000', "\xF0\x40"},      // user-defined area
        {"\xFA\x40", U'\u2170', "\xFA\x40"},      // small roman 1, IBM extension...
        {"\xEE\xEF", U'\u2170', "\xFA\x40"},      // ...and its NEC-selected twin
        {"\x87\x90", U'\u2252', "\x81\xE0"},      // NEC row 13 twin of a JIS symbol
        {"\xFA\x54", U'\uFFE2', "\x81\xCA"},      // IBM twin of the not sign
        {"\xED\x40", U'\u7E8A', "\xFA\x5C"},      // NEC-selected IBM kanji
        {kMiddleDot, kSubstitute, kMiddleDot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeWhole(c.cell), c.codePoint) << testing::PrintToString(c.cell);
        std::string encoded;
        EXPECT_TRUE(cp932::EncodeChar(c.codePoint, &encoded));
        EXPECT_EQ(encoded, c.encoded) << testing::PrintToString(c.cell);
    }
}

// Characters are cut by the lead-byte rule, whatever iconv thinks of the
// bytes, and every character that does not convert is one substitute.
TEST(Cp932Decode, SplitsByLeadByteRule)
{
    const char32_t S = kSubstitute;
    struct Case {
        std::string bytes;
        std::u32string chars;
    };
    const Case cases[] = {
        {"A\x81", {U'A', S}},                          // lead byte at the end
        {"\x80\x41" "B", {S, U'B'}},                  // 0x80 leads, swallowing 'A'
        {"\xA0" "B", {S, U'B'}},                       // 0xA0 is a single byte
        {"\xFD\x40\xFE\x41\xFF", {S, S, S}},          // 0xFD-0xFF lead too
        {"\x81\x0A" "C", {S, U'C'}},                  // a lead byte takes any second byte
        {"\xB1\xDF", {U'\uFF71', U'\uFF9F'}},         // half-width katakana, one byte each
        {"\x96\xB3\x91\xE8", {U'\u7121', U'\u984C'}}, // untitled
        {"\x01\x09\x1B\x1D\x1F\x7F", {1, 9, 0x1B, 0x1D, 0x1F, 0x7F}},  // not remapped here
        {std::string("a\0b", 3), {U'a', 0, U'b'}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932::ToUtf32(c.bytes), c.chars) << testing::PrintToString(c.bytes);
    }
}

TEST(Cp932Decode, Utf8AndUtf16AgreeWithCodePoints)
{
    const std::string bytes = "A\xA0\x82\xA0\xB1\x81";
    EXPECT_EQ(cp932::ToUtf8(bytes), "A\u30FB\u3042\uFF71\u30FB");
    EXPECT_EQ(cp932::ToUtf16(bytes), u"A\u30FB\u3042\uFF71\u30FB");

    std::string utf8;
    EXPECT_TRUE(cp932::ToUtf8Exact("\x95\x5C/\x96\xB3", &utf8));
    EXPECT_EQ(utf8, "\u8868/\u7121");
    EXPECT_FALSE(cp932::ToUtf8Exact("dir/\xA0", &utf8));
    EXPECT_FALSE(cp932::ToUtf8Exact("name\x81", &utf8));
}

TEST(Cp932Encode, FromUtf8ReplacesWhatCp932Lacks)
{
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"A\u7121\u984C\uFF71", "A\x96\xB3\x91\xE8\xB1"},
        {"\x01\x1B\x7F", "\x01\x1B\x7F"},
        {"\u2170", "\xFA\x40"},        // a duplicated character: iconv's cell
        {"\u00A5", "\x5C"},             // iconv's loose mapping
        {"\u301C", "\x81\x60"},         // likewise
        {"x\u00E9y", "x?y"},             // no CP932 form
        {"\U0001F600", "?"},             // outside the BMP
        {"a\xFF\xC0\xAFz", "a???z"},     // malformed UTF-8, overlong '/'
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932::FromUtf8(c.utf8), c.bytes) << c.utf8;
    }
    EXPECT_EQ(cp932::FromUtf16(u"\u7121\U0001F600"), "\x96\xB3?");
    EXPECT_EQ(cp932::FromUtf16(std::u16string(u"\xD800x") + u"\xDC00"), "?x?");  // lone surrogates
}

TEST(Cp932Encode, ExactRefusesWhatDoesNotComeBack)
{
    std::string bytes;
    ASSERT_TRUE(cp932::FromUtf8Exact("\u8868\u793A.txt", &bytes));
    EXPECT_EQ(bytes, "\x95\x5C\x8E\xA6.txt");
    for (const char* refused : {"\u00A5", "a\u301Cb", "\U0001F600", "\u00E9", "\xC0\xAF"}) {
        EXPECT_FALSE(cp932::FromUtf8Exact(refused, &bytes)) << refused;
    }

    std::string one;
    EXPECT_TRUE(cp932::EncodeChar(U'\u00A5', &one));  // iconv has a form, though not exact
    EXPECT_EQ(one, "\x5C");
    EXPECT_FALSE(cp932::EncodeChar(U'\U0001F600', &one));
}

}  // namespace
