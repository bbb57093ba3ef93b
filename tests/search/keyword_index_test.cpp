// Looking a word up in the keyword index.
#include <gtest/gtest.h>

#include <string>

#include "search/keyword_index.h"

namespace {

const std::string kIndex =
    "(DosOpen, view cp2 ~) (DosClose, view cp3 ~)\r\n"
    "(Win*, view pm ~)\r\n"
    "(key_part, view under ~)\r\n"
    "(*, view man ~)\r\n";

TEST(KeywordIndex, LookUps)
{
    struct Case {
        std::string word;
        std::string command;  // empty: none
    };
    const Case cases[] = {
        {"DosOpen", "view cp2 "},
        {"DosClose", "view cp3 "},
        {"Dos", "view cp2 "},           // a beginning of the key; the first entry wins
        {"WinCreateWindow", "view pm "},  // through the asterisk
        {"dosopen", "view man "},       // case matters: only the catch-all takes it
        {"key", "view under "},         // the underscore cut the key to "key"
        {"key_part", "view man "},      // so the whole word is no beginning of it
    };
    for (const Case& c : cases) {
        const auto command = FindKeywordCommandIn(kIndex, c.word);
        ASSERT_TRUE(command.has_value()) << c.word;
        EXPECT_EQ(*command, c.command) << c.word;
    }
}

TEST(KeywordIndex, TheCommandStartsAfterTheFirstBlankPastTheKey)
{
    EXPECT_EQ(FindKeywordCommandIn("(DosOpen,view cp2 ~)\r\n", "DosOpen"), "cp2 ");
    EXPECT_FALSE(FindKeywordCommandIn("(DosOpen,view~)\r\n", "DosOpen").has_value()) << "no blank at all";
}

TEST(KeywordIndex, Refusals)
{
    EXPECT_FALSE(FindKeywordCommandIn("(DosOpen, view cp2 ~)\r\n", "").has_value()) << "no word";
    EXPECT_FALSE(FindKeywordCommandIn("(DosOpen, view cp2 ~)\r\n", "Open").has_value());
    EXPECT_FALSE(FindKeywordCommandIn("DosOpen, view cp2 ~\r\n", "DosOpen").has_value())
        << "an entry without its opening has no key";
    EXPECT_FALSE(FindKeywordCommandIn(std::string("(a, x ~)\r\n\0(DosOpen, view cp2 ~)\r\n", 34), "DosOpen")
                     .has_value())
        << "the data ends at a NUL";
    EXPECT_FALSE(FindKeywordCommandIn("(a, x ~)\r\n\x1a(DosOpen, view cp2 ~)\r\n", "DosOpen").has_value())
        << "and at 0x1A";
    EXPECT_FALSE(FindKeywordCommandIn("(DosOpen, view cp2 ", "DosOpen").has_value())
        << "no tilde before the end of the data";
}

}  // namespace
