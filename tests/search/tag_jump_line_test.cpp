// Reading cursor lines as places to jump to, with a made-up file system and
// environment.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "search/tag_jump_line.h"

namespace {

// Stands in for the disk and the environment, so the outcome does not depend on the machine the
// tests run on.
struct World {
    std::set<std::string> files;
    std::map<std::string, std::string> variables;
    std::string editedFile = "/src/app/main.c";

    // The two functions refer back to this object, so it must outlive the value returned. The
    // edited file's name is taken at the call, and a test that changes it calls this again.
    TagJumpSurroundings Surroundings() const
    {
        TagJumpSurroundings around;
        around.fileDirectory = "/src/app/";
        around.startDirectory = "/home/u";
        around.editedFileName = editedFile;
        // An unset variable gives no value at all, which stays distinct from one that is set but
        // empty.
        around.variable = [this](std::string_view name) -> std::optional<std::string> {
            auto found = variables.find(std::string(name));
            return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        // Paths are compared as exact strings, so a doubled or missing slash in a joined path
        // counts as no file.
        around.isFile = [this](const std::string& path) { return files.count(path) != 0; };
        return around;
    }
};

struct LineCase {
    const char* name;
    std::string line;
    std::string path;  // empty: no jump
    std::int32_t line0 = 0;
    std::int32_t column0 = 0;
};

// One name holds a blank, one a semicolon and one a double-byte character ending in 0x5C; each
// must be taken whole.
const std::set<std::string> kFiles = {
    "/src/app/name",       "/src/app/util.h",     "/src/app/main.c",   "/usr/include/stdio.h",
    "/opt/inc/mylib.h",    "/src/app/a b.c",      "/src/app/\x95\x5C.c", "/src/app/lib/x.c",
    "/src/app/a;touch x;.h", "/usr/local/include/local.h",
};

class TagJumpLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TagJumpLines, LeadToTheirPlace)
{
    const LineCase& c = GetParam();
    World world;
    world.files = kFiles;
    const auto place = TagJumpTarget(c.line, world.Surroundings());
    // An empty path stands for a line that leads nowhere; the message then shows where it led
    // instead.
    if (c.path.empty()) {
        EXPECT_FALSE(place.has_value()) << (place ? place->path : "");
        return;
    }
    // Fatal, because the checks below read the place.
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->path, c.path);
    EXPECT_EQ(place->line, c.line0);
    EXPECT_EQ(place->column, c.column0);
}

// A number counts only with a file that exists, so "nofile:12:" leads nowhere. Zero stays on the
// first line instead of becoming -1. Relative names such as "lib/x.c" are looked up from the
// edited file's directory, and an include without its closing quote is refused. The lambda turns
// each case's name into the test's name, so the names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Forms, TagJumpLines,
    ::testing::Values(
        LineCase{"Parenthesised", "name(12): text", "/src/app/name", 11, 0},
        LineCase{"BlankAndNumber", "name 12 text", "/src/app/name", 11, 0},
        LineCase{"LineAndColumn", "name 12:5 text", "/src/app/name", 11, 4},
        LineCase{"LeadingDelimitersSkipped", "  *name(3)", "/src/app/name", 2, 0},
        LineCase{"ZeroBecomesTheFirstLine", "name(0)", "/src/app/name", 0, 0},
        LineCase{"NotAFileWithColons", "nofile:12: text", ""},
        LineCase{"ToolMessage", "main.c:12: error: x", "/src/app/main.c", 11, 0},
        LineCase{"ToolMessageWithColumn", "main.c:12:7: warning: y", "/src/app/main.c", 11, 6},
        LineCase{"ToolMessageWithDirectory", "lib/x.c:3:1: note", "/src/app/lib/x.c", 2, 0},
        LineCase{"IncludedFrom", "In file included from util.h:4,", "/src/app/util.h", 3, 0},
        LineCase{"IncludeChainContinued", "                 from main.c:9:", "/src/app/main.c", 8, 0},
        LineCase{"GrepLine", "main.c:120:    return 0;", "/src/app/main.c", 119, 0},
        LineCase{"LocalInclude", "#include \"util.h\"", "/src/app/util.h", 0, 0},
        LineCase{"LocalIncludeMissingQuote", "#include \"util.h", ""},
        LineCase{"SystemIncludeOnTheSystemPath", "#include <stdio.h>", "/usr/include/stdio.h", 0, 0},
        LineCase{"SystemIncludeInLocalInclude", "#include <local.h>", "/usr/local/include/local.h", 0, 0},
        LineCase{"SystemIncludeNowhere", "#include <nothere.h>", ""},
        LineCase{"PathWithBlankInQuotes", "#include \"a b.c\"", "/src/app/a b.c", 0, 0},
        LineCase{"ShellCharactersAreAName", "a;touch x;.h:2:", "/src/app/a;touch x;.h", 1, 0},
        // 表 ends in 0x5C: no separator for the path, no delimiter for the token.
        LineCase{"JapaneseNameWithTrailBackslash", "\x95\x5C.c(7)", "/src/app/\x95\x5C.c", 6, 0},
        LineCase{"EmptyLine", "", ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(TagJumpIncludes, IncludeVariableIsTheOnlyListWhenSet)
{
    World world;
    world.files = kFiles;
    // The directory has no closing slash, so one has to be added before "mylib.h".
    world.variables["INCLUDE"] = "/opt/inc";
    EXPECT_EQ(TagJumpTarget("#include <mylib.h>", world.Surroundings())->path, "/opt/inc/mylib.h");
    // "/usr/include/stdio.h" is among the files, so finding nothing shows that the search stops at
    // the variable's own list.
    EXPECT_FALSE(TagJumpTarget("#include <stdio.h>", world.Surroundings()).has_value())
        << "with INCLUDE set, the system directories are not searched";
}

TEST(TagJumpIncludes, CompilerVariablesComeBeforeTheSystemDirectories)
{
    World world;
    world.files = kFiles;
    // "stdio.h" now exists in two places, and the result shows which is searched first. "vector"
    // exists only in the C++ list, so it tells whether that list is searched at all.
    world.files.insert("/c/only/stdio.h");
    world.files.insert("/cxx/only/vector");
    world.variables["C_INCLUDE_PATH"] = "/c/only";
    world.variables["CPLUS_INCLUDE_PATH"] = "/cxx/only";
    EXPECT_EQ(TagJumpTarget("#include <stdio.h>", world.Surroundings())->path, "/c/only/stdio.h");
    EXPECT_FALSE(TagJumpTarget("#include <vector>", world.Surroundings()).has_value())
        << "a C source does not search the C++ list";
    // Only the edited file's extension changes; that alone brings the C++ list into the search.
    world.editedFile = "/src/app/main.cpp";
    EXPECT_EQ(TagJumpTarget("#include <vector>", world.Surroundings())->path, "/cxx/only/vector");
}

// Leading blanks are skipped, reading stops at the first byte that is no digit, and no digits at
// all give 0. A number too large for 32 bits stops at the limit instead of wrapping.
TEST(TagJumpNumbers, ReadAsAtoiWithinTheText)
{
    EXPECT_EQ(ReadDecimal("  42x"), 42);
    EXPECT_EQ(ReadDecimal("-3"), -3);
    EXPECT_EQ(ReadDecimal(""), 0);
    EXPECT_EQ(ReadDecimal("99999999999999"), 2147483647);
    // The lowest result is one above the smallest 32-bit value, so taking one off still fits.
    EXPECT_EQ(ReadDecimal("-99999999999999"), -2147483647) << "room is left for the 1-based numbers' minus one";
    // The view covers only "12" of a longer string; reading on to the NUL would give 12345.
    EXPECT_EQ(ReadDecimal(std::string_view("12345", 2)), 12) << "the view's end bounds the number";
}

}  // namespace
