// Looking a function up in the tag file's text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "search/tag_file.h"

namespace {

TEST(TagFile, FindsTheFirstLineNamingTheFunctionAsAWord)
{
    // The blank line is passed over. Both of the last two lines name foo, and the earlier one wins
    // although the later one is the exact name.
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
    // To count, a name needs a delimiter before it, so one at the very start of a line is no
    // match. A line needs a number and a line end as well, and an empty name finds nothing instead
    // of matching everywhere.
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
    // The name alone is 306 bytes, so its line is over the limit even though it is otherwise well
    // formed.
    const std::string longName = "dir/" + std::string(300, 'n') + ".c";
    EXPECT_FALSE(FindTagIn(longName + " 7 foo\r\n", "foo").has_value())
        << "a line of more than 255 bytes is not read";
    // These lines end in LF alone, and "print" is found in "print_line" because the underscore
    // ends the word.
    const std::string ctags = "src/main.c 42 main\nsrc/util.c 7 print_line\n";
    const auto entry = FindTagIn(ctags, "print");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->fileName, "src/util.c");
    EXPECT_EQ(entry->line, 7);
}

}  // namespace

namespace {

// The tag file the README's ctags command writes is one FindTagIn reads.
TEST(TagFile, ReadsWhatCtagsWrites)
{
    // A nonzero status means the shell found no such program; the test is then skipped, not
    // failed.
    if (std::system("command -v ctags >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ctags is not installed";
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tqe-ctags-" + std::to_string(getpid()));
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src" / "util.c") << "#include <stdio.h>\n\nstatic int count;\n\n"
                                             "void print_line(int n)\n{\n    printf(\"%d\\n\", n);\n}\n";
    // Running inside the directory makes the written names relative, as in "src/util.c". The
    // format puts file, line number and name in the order FindTagIn reads.
    const std::string command = "cd '" + dir.string() +
                                "' && ctags -R -x --_xformat=\"%F %n %N\" > TQEFUNC.TAG";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "TQEFUNC.TAG", std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto entry = FindTagIn(data, "print_line");
    // Removed before the checks, so a failed one leaves no directory behind.
    fs::remove_all(dir);
    ASSERT_TRUE(entry.has_value()) << data;
    EXPECT_EQ(entry->fileName, "src/util.c");
    EXPECT_EQ(entry->line, 5);
}

}  // namespace
