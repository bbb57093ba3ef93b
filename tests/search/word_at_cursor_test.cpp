// The word under the cursor, on plain and double-byte text.
#include <gtest/gtest.h>

#include <string>

#include "search/word_at_cursor.h"

namespace {

struct WordCase {
    const char* name;
    std::string line;
    std::size_t p;
    std::string word;  // empty: no word
};

class WordAtCursorCases : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAtCursorCases, FindsTheWordOrNone)
{
    const WordCase& c = GetParam();
    const auto bounds = WordAtCursor(c.line, c.p);
    if (c.word.empty()) {
        EXPECT_FALSE(bounds.has_value());
    } else {
        ASSERT_TRUE(bounds.has_value());
        EXPECT_EQ(c.line.substr(bounds->start, bounds->end - bounds->start), c.word);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WordAtCursorCases,
    ::testing::Values(
        WordCase{"InTheMiddle", "int printf(x);", 6, "printf"},
        WordCase{"AtTheLineStart", "printf(x);", 0, "printf"},
        WordCase{"AtTheLastByte", "call foo", 7, "foo"},
        WordCase{"OnADelimiter", "a b", 1, ""},
        WordCase{"PastTheEnd", "abc", 3, ""},
        WordCase{"UnderscoreSplits", "foo_bar", 5, "bar"},
        WordCase{"NulEndsTheWord", std::string("ab\0cd", 5), 0, "ab"},
        // 表 (0x95 0x5C) holds no backslash: the word runs through it.
        WordCase{"TrailBackslashIsNoDelimiter", "x\x95\x5Cy z", 0, "x\x95\x5Cy"},
        WordCase{"FromTheTrailSide", "x\x95\x5Cy z", 3, "x\x95\x5Cy"},
        // ソ (0x83 0x5C) next to a real backslash: only the real one splits.
        WordCase{"RealBackslashSplits", "\x83\x5C\\abc", 3, "abc"},
        WordCase{"KanjiWord", "\x93\xfa\x96\x7b(x)", 2, "\x93\xfa\x96\x7b"}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

TEST(WordDelimiters, AreTheTwentySixBytesAndNul)
{
    EXPECT_EQ(kWordDelimiters.size(), 26u);
    EXPECT_TRUE(IsWordDelimiter(0));
    EXPECT_TRUE(IsWordDelimiter('_'));
    EXPECT_FALSE(IsWordDelimiter('-'));
    EXPECT_FALSE(IsWordDelimiter('\t'));
}

}  // namespace
