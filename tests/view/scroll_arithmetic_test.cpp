// The scroll bars' fixed ranges: single-precision scales and truncation.
#include <gtest/gtest.h>

#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

TEST(ScrollArithmetic, VerticalScaleCoversAtLeastTheVisibleRows)
{
    // 10 lines in 19 visible rows: the scale counts 19, the range is 1..0.
    const float s = VerticalScale(10, 19);
    EXPECT_FLOAT_EQ(s, 32767.0f / 19.0f);
    EXPECT_EQ(ToBarPosition(19 - 19, s), 0);

    // 100000 lines: the slider's middle shows about line 50000.
    const float big = VerticalScale(100000, 30);
    EXPECT_EQ(ToBarPosition(100000 - 30, big), 32757);
    const std::int32_t middle = FromBarPosition(16383, big);
    EXPECT_NEAR(middle, 50000, 5);
}

TEST(ScrollArithmetic, PositionsTruncateTowardZero)
{
    const float s = VerticalScale(3, 1);  // 10922.333...
    EXPECT_EQ(ToBarPosition(1, s), 10922);
    EXPECT_EQ(FromBarPosition(10921, s), 0);
    EXPECT_EQ(FromBarPosition(10923, s), 1);
}

TEST(ScrollArithmetic, HorizontalBarStandsForAtLeast256Columns)
{
    EXPECT_FLOAT_EQ(HorizontalScale(32766, 80), 32766.0f / 256.0f);
    EXPECT_FLOAT_EQ(HorizontalScale(32767, 300), 32767.0f / 300.0f);
    const float t = HorizontalScale(32766, 80);
    EXPECT_EQ(FromBarPosition(32766, t), 256);
}

struct SecondByteCase {
    const char* line;
    int length;
    int k;
    bool second;
};

TEST(SecondByte, WalksTheLineFromItsStart)
{
    const SecondByteCase cases[] = {
        {"a\x82\xA0" "b", 4, 2, true},
        {"a\x82\xA0" "b", 4, 1, false},
        {"a\x82\xA0" "b", 4, 3, false},
        // 0x82 0x82 0xA0: the second 0x82 is a second byte, 0xA0 a single one.
        {"\x82\x82\xA0", 3, 1, true},
        {"\x82\x82\xA0", 3, 2, false},
        // A line ending in a lone lead byte at 4 (length 5): 5 is a second byte.
        {"abcd\x88", 5, 5, true},
        {"abcd", 4, 6, false},
        {"", 0, 1, false},
        {"\xB1\xB2", 2, 1, false},  // half-width katakana are single bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSecondByteOf(std::string_view(c.line, static_cast<std::size_t>(c.length)), c.k), c.second)
            << c.line << " at " << c.k;
    }
}

}  // namespace
