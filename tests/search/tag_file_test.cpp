// Looking a function up in the tag file's text.
#include <gtest/gtest.h>

#include <string>

#include "search/tag_file.h"

namespace {

TEST(TagFile, FindsTheFirstLineNamingTheFunctionAsAWord)
{
    const std::string data =
        "src/a.c 10 other\r\n"
        "\r\n"
        "src/b.c 20 foo_bar\r\n"
        "src/c.c 30 foo\n";
    const auto entry = FindTagIn(data, "foo");
    ASSERT_TRUE(entry.has_value());
    // The underscore is a delimiter, so foo_bar names foo.
    EXPECT_EQ(entry->fileName, "src/b.c");
    EXPECT_EQ(entry->line, 20);
}

TEST(TagFile, Refusals)
{
    struct Case {
        const char* what;
        std::string data;
        std::string name;
    };
    const Case cases[] = {
        {"only at the line's very start", "foo.c 1 x\r\n", "foo"},
        {"part of a longer word", "a.c 1 foobar\r\n", "foo"},
        {"last line without its end", "a.c 1 foo", "foo"},
        {"no line number", "a.c foo\r\n", "foo"},
        {"empty name", "a.c 1 foo\r\n", ""},
        {"not there", "a.c 1 bar\r\n", "foo"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FindTagIn(c.data, c.name).has_value()) << c.what;
    }
}

TEST(TagFile, ALineOverTheLimitIsPassedOverWhole)
{
    // 600 bytes naming foo, then the real entry.
    std::string data = "long.c 1 foo " + std::string(587, 'x') + "\r\n";
    data += "short.c 5 foo\r\n";
    const auto entry = FindTagIn(data, "foo");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->fileName, "short.c");
    EXPECT_EQ(entry->line, 5);
}

TEST(TagFile, LongFileNamesAndCtagsLines)
{
    const std::string longName = "dir/" + std::string(300, 'n') + ".c";
    EXPECT_FALSE(FindTagIn(longName + " 7 foo\r\n", "foo").has_value())
        << "a line of more than 255 bytes is not read";
    const std::string ctags = "src/main.c 42 main\nsrc/util.c 7 print_line\n";
    const auto entry = FindTagIn(ctags, "print");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->fileName, "src/util.c");
    EXPECT_EQ(entry->line, 7);
}

}  // namespace
