// Enter through the real editor: the line splits at the cursor, the new
// line is indented like the text before the cursor, overwrite mode only
// returns to column 0, and the open line after the last line splits too.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "editing/line_breaking.h"
#include "store/ptr_list.h"
#include "typing_fixture.h"

namespace {

// Both parts count from 0, and the column counts bytes, not characters: column 2 in the
// double-byte row lies after one character. The line may equal the number of lines, which is the
// open line, and the column may lie past the line's end.
struct Position {
    std::int32_t line;
    std::int32_t column;
};

struct BreakCase {
    const char* name;
    std::vector<std::string> lines;
    Position start;
    // Goes in byte by byte and moves the cursor, so Enter acts after it: "  ab" typed at column 0
    // puts the split at column 4.
    std::string typed;  // typed at the start before Enter
    bool insert;
    bool autoIndent;
    // Lists the open line just when it holds text, as the two spaces of the last row do; otherwise
    // a cursor on it has a line equal to this list's size.
    std::vector<std::string> after;
    Position cursor;
    // Left out, it means the jump list is not checked, not that it must be empty.
    std::optional<std::int32_t> newestJump = std::nullopt;  // 0-based line
};

// GoogleTest finds this through the namespace of BreakCase, so a failing row is reported by its
// name.
void PrintTo(const BreakCase& row, std::ostream* out) { *out << row.name; }

// In "    if (x) {" with the cursor at 12, the last word is the brace at column 11, so the new
// line gets 11 spaces, not the line's own 4. In "    foo" split at 6, the word starts at 4, so the
// tail "o" lands behind 4 spaces.
const BreakCase kCases[] = {
    {"MidLineSplits", {"x", "abcdef", "y"}, {1, 3}, "", true, false, {"x", "abc", "def", "y"}, {2, 0}, 1},
    {"AtColumnZeroTheWholeLineMovesDown", {"abc", "d"}, {0, 0}, "", true, false, {"", "abc", "d"}, {1, 0}},
    {"AtTheEndAddsAnEmptyLine", {"abc", "d"}, {0, 3}, "", true, false, {"abc", "", "d"}, {1, 0}, 0},
    {"InVirtualSpaceTheLineKeepsSpacesUpToTheCursor", {"abc"}, {0, 10}, "", true, true,
     {"abc       ", ""}, {1, 0}},
    {"DoubleByteTailMovesWhole", {"\x8A\xBF\x8E\x9A"}, {0, 2}, "", true, false, {"\x8A\xBF", "\x8E\x9A"},
     {1, 0}},
    {"IndentsToTheLastWordBeforeTheCursor", {"    if (x) {"}, {0, 12}, "", true, true,
     {"    if (x) {", std::string(11, ' ')}, {1, 11}},
    {"IndentKeepsTheTailBehindIt", {"    foo"}, {0, 6}, "", true, true, {"    fo", "    o"}, {1, 4}},
    {"IndentOfAnUnindentedLineIsZero", {"foo"}, {0, 3}, "", true, true, {"foo", ""}, {1, 0}},
    {"IndentationOffStartsAtColumnZero", {"    foo"}, {0, 7}, "", true, false, {"    foo", ""}, {1, 0}},
    {"OverwriteOnlyReturnsToColumnZero", {"abcdef", "x"}, {0, 3}, "", false, true, {"abcdef", "x"}, {0, 0}},
    {"OnTheOpenLineTheTypedTextBecomesALine", {"abc"}, {1, 0}, "xyz", true, true, {"abc", "xyz"}, {2, 0}, 1},
    {"OnTheOpenLineInOverwriteTooTheLineSplits", {"abc"}, {1, 0}, "xyz", false, true, {"abc", "xyz"},
     {2, 0}, 1},
    {"OnTheOpenLineTheIndentStaysOnTheNewOpenLine", {"abc"}, {1, 0}, "  ab", true, true,
     {"abc", "  ab", "  "}, {2, 2}, 1},
};

class Breaking : public TypingEditor, public ::testing::WithParamInterface<BreakCase> {};

// Takes the list's head as the newest entry and its first four bytes as the line number. A missing
// list and an empty one both give nullopt.
std::optional<std::int32_t> NewestJump()
{
    const PtrList* list = g_editor.lists.jumpList;
    if (list == nullptr || list->head == nullptr) {
        return std::nullopt;
    }
    std::int32_t line = 0;
    std::memcpy(&line, list->head->data, sizeof line);
    return line;
}

TEST_P(Breaking, Row)
{
    const BreakCase& row = GetParam();
    ASSERT_TRUE(StartOnLines(row.lines));
    g_editor.flags.insertMode = row.insert;
    g_editor.flags.autoIndent = row.autoIndent;
    PlaceCursor(row.start.line, row.start.column);
    for (char byte : row.typed) {
        InsertCharacter(static_cast<unsigned char>(byte));
    }

    NewLine();

    EXPECT_EQ(CurrentLineIndex(), row.cursor.line);
    EXPECT_EQ(CursorBytePosition(), row.cursor.column);
    ExpectCursorXFollows();
    const std::vector<std::string> lines = TextLines();
    EXPECT_EQ(lines, row.after);
    const auto cursorLine = static_cast<std::size_t>(row.cursor.line);
    // The size check keeps the index in range when the cursor ends on an empty open line, where
    // the buffer must be empty.
    EXPECT_EQ(BufferText(), cursorLine < row.after.size() ? row.after[cursorLine] : "")
        << "the line under the cursor is checked out";
    if (row.newestJump) {
        EXPECT_EQ(NewestJump(), row.newestJump);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Breaking, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

// From the gap at column 7 the search goes back to "foo" at 4, while column 8 is already the start
// of "bar". A position past the end of an empty line gives 0.
TEST(IndentationColumn, IsTheStartOfTheLastWordAtOrBeforeThePosition)
{
    EXPECT_EQ(IndentationColumn("    foo", 7), 4);
    EXPECT_EQ(IndentationColumn("    foo bar", 11), 8);
    EXPECT_EQ(IndentationColumn("    foo bar", 8), 8) << "a word starting at the position counts";
    EXPECT_EQ(IndentationColumn("    foo bar", 7), 4);
    EXPECT_EQ(IndentationColumn("foo", 3), 0);
    EXPECT_EQ(IndentationColumn("", 5), 0);
    EXPECT_EQ(IndentationColumn("  \x8A\xBF", 4), 2) << "double-byte text is a word like any other";
}

class BreakingMore : public TypingEditor {};

TEST_F(BreakingMore, EnterOnTheLastVisibleRowScrollsTheView)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    ASSERT_TRUE(StartOnLines(lines));
    // Used as a row index, so the cursor rows run from 0 to this value inclusive. Enter there
    // cannot move the cursor row down, so the top line goes to 1 instead.
    const int last = g_editor.view.visibleRows;
    ASSERT_GT(last, 2);
    g_editor.flags.autoIndent = false;
    // Column 4 lies just before the space, so "line" stays and the space with the number moves
    // down.
    PlaceCursor(last, 4);

    NewLine();

    EXPECT_EQ(g_editor.view.topLine, 1);
    EXPECT_EQ(g_editor.view.cursorRow, last);
    EXPECT_EQ(CurrentLineIndex(), last + 1);
    EXPECT_EQ(BufferText(), " " + std::to_string(last));
    const std::vector<std::string> text = TextLines();
    ASSERT_EQ(text.size(), 61u);
    EXPECT_EQ(text[static_cast<std::size_t>(last)], "line");
    EXPECT_EQ(g_editor.view.paintedTopLine, 1) << "the window shows the scrolled view";
}

TEST_F(BreakingMore, TheIndentSwitchTurnsIndentationOff)
{
    ASSERT_TRUE(StartOnLines({"  ab"}));
    g_editor.flags.autoIndent = true;
    ToggleAutoIndent();
    PlaceCursor(0, 4);
    NewLine();
    EXPECT_EQ(CursorBytePosition(), 0);
    ToggleAutoIndent();
    PlaceCursor(0, 4);
    NewLine();
    EXPECT_EQ(CursorBytePosition(), 2);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"  ab", "  ", ""}));
}

TEST_F(BreakingMore, AnIndentLeftOfTheViewScrollsBackToIt)
{
    ASSERT_TRUE(StartOnLines({"  " + std::string(150, 'w')}));
    PlaceCursor(0, 0);
    g_editor.view.cursorColumn = 152;
    ShowColumn(152);
    // Without this the last check on the left column could pass with no scrolling back. The text
    // is one word starting at column 2, so the indent is 2 and lies outside the view before Enter.
    ASSERT_GT(g_editor.view.leftColumn, 2);
    NewLine();
    EXPECT_EQ(CurrentLineIndex(), 1);
    EXPECT_EQ(CursorBytePosition(), 2);
    EXPECT_LE(g_editor.view.leftColumn, 2);
    ExpectCursorXFollows();
}

}  // namespace
