// Finding a search string in a line: matches cover whole characters, never
// a double-byte character's second byte or half of one; replacing resumes
// after each replacement and refuses a line that would pass 255 bytes; the
// result item shows the line from the word that holds the first match.
#include <gtest/gtest.h>

#include <string>

#include "search/replace_text.h"
#include "search/result_list.h"
#include "search/text_match.h"

namespace {

const std::string kTable = "\x95\x5C";  // 表: its second byte is a backslash
const std::string kSo = "\x83\x5C";     // ソ
// The bytes are 82 A0 82 A2, so the pair A0 82 occurs only across the border of the two
// characters.
const std::string kAI = "\x82\xA0\x82\xA2";  // あい

TEST(FindInLine, MatchesWholeCharactersOnly)
{
    // The needle matches only where its "z" meets the line's last byte, so it begins at 255 - 79 =
    // 176. Every earlier start fails on its final byte.
    const std::string line255 = std::string(254, 'x') + "z";
    const std::string needle79 = std::string(78, 'x') + "z";
    struct Case {
        const char* name;
        std::string line;
        std::string needle;
        std::size_t from;
        std::size_t expected;
    };
    // Both ends of a match must lie between characters: "\xA0\x82" would begin on a second byte,
    // and "a\x95" would end on a lead byte. With 表 in front of a real backslash, the match is at
    // byte 2, not byte 1. In "xx yab zab" a start at 5 passes the match at 4 and finds the one at
    // 8.
    const Case cases[] = {
        {"plain", "xx yab zab", "ab", 0, 4},
        {"second of two", "xx yab zab", "ab", 5, 8},
        {"at the line's end", "abc", "bc", 0, 1},
        {"case matters", "foo", "Foo", 0, kNoMatch},
        {"no backslash inside 表", "x" + kTable + "y", "\\", 0, kNoMatch},
        {"no backslash inside ソ", kSo, "\\", 0, kNoMatch},
        {"a real backslash after 表", kTable + "\\", "\\", 0, 2},
        {"表 itself", "x" + kTable + "y", kTable, 0, 1},
        {"starting on a second byte", kAI, "\xA0\x82", 0, kNoMatch},
        {"ending on a lead byte", "a" + kTable, "a\x95", 0, kNoMatch},
        {"a later match on a boundary", kTable + "\\x\\", "\\x", 0, 2},
        {"79 bytes at the end of 255", line255, needle79, 0, 176},
        {"the last byte of 255", line255, "z", 0, 254},
        {"an empty needle", "abc", "", 0, kNoMatch},
        {"from past the end", "abc", "c", 3, kNoMatch},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInLine(c.line, c.needle, c.from), c.expected) << c.name;
    }
}

TEST(ReplaceAllInLine, ReplacesEveryMatchOnceAndRefusesOverlongLines)
{
    struct Case {
        const char* name;
        std::string line;
        std::string needle;
        std::string replacement;
        LineReplace outcome;
        std::string text;
    };
    // The inserted text is not searched again, so "aaa" becomes six letters and the work ends. The
    // limit applies to the result: 253 + 2 = 255 bytes is allowed, 254 + 2 = 256 is not.
    const Case cases[] = {
        {"resumes after the replacement", "aaa", "a", "aa", LineReplace::Replaced, "aaaaaa"},
        {"twice in a line", "ab ab", "ab", "x", LineReplace::Replaced, "x x"},
        {"an empty replacement deletes", "a,b,c", ",", "", LineReplace::Replaced, "abc"},
        {"only the real backslash", kTable + "\\" + kSo, "\\", "/", LineReplace::Replaced, kTable + "/" + kSo},
        {"no match", "abc", "x", "y", LineReplace::Unchanged, ""},
        {"exactly 255 bytes", std::string(253, 'b') + "a", "a", "aa", LineReplace::Replaced, std::string(253, 'b') + "aa"},
        {"one past 255", std::string(254, 'b') + "a", "a", "aa", LineReplace::TooLong, ""},
        {"past 255 bytes", std::string(200, 'a'), "a", "aa", LineReplace::TooLong, ""},
    };
    for (const Case& c : cases) {
        const ReplaceResult result = ReplaceAllInLine(c.line, c.needle, c.replacement);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // The text is filled in only for Replaced. It is empty for the other outcomes, and also
        // after deleting a whole line, so a caller has to go by the outcome.
        EXPECT_EQ(result.text, c.text) << c.name;
    }
}

TEST(ResultItemText, ShowsTheLineFromTheWordOfTheFirstMatch)
{
    struct Case {
        std::int32_t number;
        std::string line;
        std::size_t at;
        std::string item;
    };
    // The item begins after the last blank before the match. In "a\tb xab" the match at 5 goes
    // back to the blank at 3, so the item starts at 4. Numbers are padded to four places, and a
    // longer one such as 12345 widens the item instead of being cut.
    const Case cases[] = {
        {1, "xx yab zab", 4, "   1 yab zab"},
        {12, "abc", 0, "  12 abc"},
        {7, "a\tb xab", 5, "   7 xab"},
        {8, "a\tbab", 3, "   8 a\tbab"},  // the tab is no blank
        {12345, "k " + kTable + "\\", 4, "12345 " + kTable + "\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultItemText(c.number, c.line, c.at), c.item);
        // The number is read back from the item's own text, so the padding in front must not
        // disturb it.
        EXPECT_EQ(ItemLineNumber(c.item), c.number);
    }
    // Lines count from 1, so 0 can stand for an item without a number.
    EXPECT_EQ(ItemLineNumber("none"), 0);
}

}  // namespace
