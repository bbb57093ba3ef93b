// Box copy, delete and paste through the real editor: columns over lines of
// any length, double-byte characters at the edges, the 255-byte limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/blocks.h"
#include "editing/character_input.h"
#include "marked_text_fixture.h"
#include "platform/testing/test_hooks.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kKan = "\x8a\xbf";  // 漢

class Boxes : public MarkedTextEditor {
protected:
    // A constructor runs before the fixture's SetUp, so the mode is chosen before any file is
    // opened.
    Boxes() { boxMode_ = true; }

    // Counts the message boxes shown so far whose text contains these CP932 bytes; boxes with
    // other texts do not count.
    std::size_t TooLongMessages()
    {
        std::size_t count = 0;
        for (const auto& call : testhooks::MessageBoxCalls()) {
            count += call.text.find("\x95\xb6\x8e\x9a\x97\xf1") != std::string::npos;  // 文字列
        }
        return count;
    }
};

// The cursor's line after the delete is not stored, because the table works it out as the upper of
// the two marked lines.
struct BoxCase {
    const char* name;
    Lines before;
    std::int32_t anchorLine, anchorColumn, endLine, endColumn;
    std::string copied;
    Lines afterDelete;
    std::int32_t cursorByte;  // the start column, off a second byte
};

TEST_F(Boxes, CopyAndDeleteTable)
{
    // Columns 2 to 5 of the first case give cde, an empty row and cd; rows are parted by CR LF and
    // none follows the last. A character cut by either edge is left out whole: at the left edge
    // the row starts after it, at byte 3 in the third case, and at the right edge it ends before
    // it, at byte 2 in the fourth.
    const BoxCase cases[] = {
        {"lines shorter than the box", {"abcdefghij", "a", "abcd"}, 0, 2, 2, 5, "cde\r\n\r\ncd",
         {"abfghij", "a", "ab"}, 2},
        {"corners given the other way round", {"abcdefghij", "a", "abcd"}, 2, 5, 0, 2,
         "cde\r\n\r\ncd", {"abfghij", "a", "ab"}, 2},
        {"the left edge cuts a double-byte character", {"a" + kKan + "bc", "abcd"}, 0, 2, 1, 4,
         "b\r\ncd", {"a" + kKan + "c", "ab"}, 1},
        {"the right edge cuts a double-byte character", {"ab" + kKan + "c", "wxyz"}, 0, 0, 1, 3,
         "ab\r\nwxy", {kKan + "c", "z"}, 0},
        {"empty lines inside the box", {"abc", "", "abc"}, 0, 1, 2, 2, "b\r\n\r\nb",
         {"ac", "", "ac"}, 1},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.before);
        Mark(c.anchorLine, c.anchorColumn, c.endLine, c.endColumn);
        BlockCopy();
        EXPECT_EQ(ClipboardBytes(), c.copied);
        EXPECT_EQ(TextLines(), c.before);
        Mark(c.anchorLine, c.anchorColumn, c.endLine, c.endColumn);
        BlockDelete();
        EXPECT_EQ(TextLines(), c.afterDelete);
        EXPECT_EQ(CursorLine(), std::min(c.anchorLine, c.endLine));
        // The cursor goes down to the first byte of a cut character, while the deleting starts
        // after it: 1 against 3 in the third case.
        EXPECT_EQ(CursorByte(), c.cursorByte);
    }
}

TEST_F(Boxes, AnEmptyBoxCopiesNothingAndTheMarkStays)
{
    Open({"abc", "def"});
    testhooks::SetHostClipboardText("before");
    Mark(0, 1, 1, 1);
    BlockCopy();
    EXPECT_TRUE(g_editor.flags.markActive);
    // Not even the line break between the two empty rows may reach the clipboard.
    EXPECT_EQ(ClipboardBytes(), "before");
}

TEST_F(Boxes, TheToggleReinterpretsTheCurrentMark)
{
    Open({"abcdef", "uvwxyz"});
    g_editor.flags.boxMode = false;
    Mark(0, 3, 1, 1);
    ToggleBoxMode();
    EXPECT_TRUE(g_editor.flags.boxMode);
    EXPECT_TRUE(g_editor.flags.markActive);
    // The same corners now mean columns 1 to 3 of both lines instead of the run from d to u.
    BlockCopy();
    EXPECT_EQ(ClipboardBytes(), "bc\r\nvw");
    ToggleBoxMode();
    Mark(0, 3, 1, 1);
    BlockCopy();
    EXPECT_EQ(ClipboardBytes(), "def\r\nu");
}

TEST_F(Boxes, TheToggleKeepsWhatWasJustTypedOnTheCursorLine)
{
    Open({"abcdef", "uvwxyz"});
    Mark(0, 3, 1, 1);
    InsertCharacter('Q');  // not yet committed
    ToggleBoxMode();
    EXPECT_EQ(TextLines(), (Lines{"abcdef", "uQvwxyz"}));
    EXPECT_EQ(CursorByte(), 2);
}

TEST_F(Boxes, PasteTable)
{
    // A row goes in at the cursor's column of its own line, and a line that is too short is filled
    // with spaces first. Overwriting replaces as many bytes as the row has, so 12 over cd leaves
    // ef standing. Where the column is a character's second byte the row goes in one byte later:
    // at 3 instead of 2 beside 漢.
    const PasteCase cases[] = {
        {"insert over short lines", {"abcdef", "x", "ghi"}, 0, 2, true, "12\n34\n56",
         {"ab12cdef", "x 34", "gh56i"}, 2, 4},
        {"overwrite over short lines", {"abcdef", "x", "ghi"}, 0, 2, false, "12\n34\n56",
         {"ab12ef", "x 34", "gh56"}, 2, 4},
        {"an empty row leaves its line alone", {"abcdef", "x", "ghi"}, 0, 2, true, "12\n\n56",
         {"ab12cdef", "x", "gh56i"}, 2, 4},
        {"text ending in a line end", {"abc", "def"}, 0, 1, true, "X\n", {"aXbc", "def"}, 1, 2},
        {"insert beside a double-byte character", {"abc", "a" + kKan + "b"}, 0, 2, true, "X\nY",
         {"abXc", "a" + kKan + "Yb"}, 1, 3},
        {"overwrite beside a double-byte character", {"abc", "a" + kKan + "b"}, 0, 2, false,
         "X\nY", {"abX", "a" + kKan + "Y"}, 1, 3},
        {"overwrite up to a character's first byte blanks its second", {"0000", "xa" + kKan + "b"},
         0, 1, false, "QQ\nYZ", {"0QQ0", "xYZ b"}, 1, 3},
        // The column is the second byte of the lone first byte ending a line.
        {"insert after a line's lone first byte", {"abcd", "ab\x82"}, 0, 3, true, "X\nY",
         {"abcXd", "ab\x82 Y"}, 1, 4},
    };
    CheckPastes(cases);
}

TEST_F(Boxes, CopyAndPasteOverShortLinesRoundTrips)
{
    Open({"abcdefgh", "ab", "abcdef", "", "", ""});
    Mark(0, 3, 2, 6);
    BlockCopy();
    g_editor.flags.insertMode = true;
    PlaceCursor(3, 1);
    BlockPaste();
    // The empty middle row adds nothing, not even the space that would fill its line up to column
    // 1.
    EXPECT_EQ(TextLines(), (Lines{"abcdefgh", "ab", "abcdef", " def", "", " def"}));
}

TEST_F(Boxes, APastePastTheLastLineStopsWithMessage30AndKeepsWhatWentIn)
{
    Open({"ab", "cd"});
    g_editor.flags.insertMode = true;
    PlaceCursor(1, 0);
    testhooks::SetHostClipboardText("1\n2\n3");
    BlockPaste();
    // The first row went into the last line; there is no line for the second, and a box paste does
    // not append one.
    EXPECT_EQ(TextLines(), (Lines{"ab", "1cd"}));
    EXPECT_EQ(TooLongMessages(), 1u);
}

TEST_F(Boxes, TheLimitIsTestedAtThePositionTheRowReallyGoesIn)
{
    // Column 253 falls on 漢's second byte in line 1, so the row would go in
    // at 254 and end past byte 255.
    Open({std::string(253, 'a'), std::string(252, 'b') + kKan});
    g_editor.flags.insertMode = false;
    PlaceCursor(0, 253);
    testhooks::SetHostClipboardText("\nXX");
    BlockPaste();
    EXPECT_EQ(TextLines(), (Lines{std::string(253, 'a'), std::string(252, 'b') + kKan}));
    EXPECT_EQ(TooLongMessages(), 1u);
}

TEST_F(Boxes, AnInsertThatWouldMakeALineTooLongStops)
{
    Open({std::string(250, 'a'), "b"});
    g_editor.flags.insertMode = true;
    PlaceCursor(0, 0);
    testhooks::SetHostClipboardText("123456\nok");
    BlockPaste();
    // 250 + 6 bytes is one too many. The paste ends there, so ok does not reach the second line,
    // where it would fit.
    EXPECT_EQ(TextLines(), (Lines{std::string(250, 'a'), "b"}));
    EXPECT_EQ(TooLongMessages(), 1u);
}

}  // namespace
