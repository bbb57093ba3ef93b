// Deleting characters, words and line ends through the running editor:
// double-byte characters go whole, line ends join lines and split what
// passes 255 bytes, the open line has no next line to join.
#include <fstream>
#include <iterator>
#include <string>

#include "editing/deletion.h"
#include "editing_fixture.h"
#include "platform/testing/test_hooks_graphics.h"
#include "store/file_saving.h"

namespace {

// Fillers for the 255-byte limit: 250 bytes leave room for 5 more, 252 for 3, which is one
// double-byte character and a byte that half of the next must not take.
const std::string k250(250, 'a');
const std::string k252(252, 'a');
const std::string kA = "\x82\xA0";  // あ
const std::string kI = "\x82\xA2";  // い

class Deleting : public LineEditTable {};

TEST_P(Deleting, Row) { RunRow(); }

// A row holds its name, the text before, the cursor's line and byte column, the command, then the
// text and cursor expected afterwards. A cursor line equal to the number of lines means the open
// line. In KeepsDoubleByteWhole the first character brings the line to 254 bytes; the second would
// need 256, so it stays below.
INSTANTIATE_TEST_SUITE_P(Delete, Deleting, ::testing::Values(
    LineEditCase{"OneByte", {"abc", "def"}, 0, 1, DeleteAtCursor, {"ac", "def"}, 0, 1},
    LineEditCase{"DoubleByte", {"a" + kA + "b"}, 0, 1, DeleteAtCursor, {"ab"}, 0, 1},
    LineEditCase{"JoinsAtTheEnd", {"abc", "def", "g"}, 0, 3, DeleteAtCursor, {"abcdef", "g"}, 0, 3},
    LineEditCase{"PadsFromVirtualSpace", {"abc", "def"}, 0, 5, DeleteAtCursor, {"abc  def"}, 0, 5},
    LineEditCase{"JoinsWhatFits", {k250, "0123456789"}, 0, 250, DeleteAtCursor, {k250 + "01234", "56789"}, 0, 250},
    LineEditCase{"JoinsAllThatFits", {k250, "01234", "z"}, 0, 250, DeleteAtCursor, {k250 + "01234", "z"}, 0, 250},
    LineEditCase{"KeepsDoubleByteWhole", {k252, kA + kI + "x"}, 0, 252, DeleteAtCursor, {k252 + kA, kI + "x"}, 0, 252},
    LineEditCase{"RemovesAnEmptyLine", {"a", "", "b"}, 1, 0, DeleteAtCursor, {"a", "b"}, 1, 0},
    LineEditCase{"LastLineJoinsNothing", {"ab", "abc"}, 1, 3, DeleteAtCursor, {"ab", "abc"}, 1, 3},
    LineEditCase{"EmptyOpenLineRemovesNothing", {"abc"}, 1, 0, DeleteAtCursor, {"abc"}, 1, 0}));

// A true at the end of a row turns auto indent on: eight spaces under a word at column 4 then
// shrink to four, while the same text without it loses one. A join that does not fit still moves
// the cursor up to the seam, here column 255.
INSTANTIATE_TEST_SUITE_P(Backspace, Deleting, ::testing::Values(
    LineEditCase{"OneByte", {"abc"}, 0, 2, DeleteBeforeCursor, {"ac"}, 0, 1},
    LineEditCase{"DoubleByte", {"a" + kA + "b"}, 0, 3, DeleteBeforeCursor, {"ab"}, 0, 1},
    LineEditCase{"IndentOfTheLineAbove", {"    word", "        x"}, 1, 8, DeleteBeforeCursor, {"    word", "    x"}, 1, 4, true},
    LineEditCase{"OneSpaceWithoutAutoIndent", {"    word", "        x"}, 1, 8, DeleteBeforeCursor, {"    word", "       x"}, 1, 7},
    LineEditCase{"JoinsWithTheLineAbove", {"abc", "def", "g"}, 1, 0, DeleteBeforeCursor, {"abcdef", "g"}, 0, 3},
    LineEditCase{"JoinsWhatFits", {k250, "0123456789"}, 1, 0, DeleteBeforeCursor, {k250 + "01234", "56789"}, 0, 255},
    LineEditCase{"KeepsDoubleByteWhole", {k252, kA + kI + "x"}, 1, 0, DeleteBeforeCursor, {k252 + kA, kI + "x"}, 0, 254},
    LineEditCase{"NothingAtTheTextStart", {"abc"}, 0, 0, DeleteBeforeCursor, {"abc"}, 0, 0},
    LineEditCase{"VirtualSpaceGoesToTheEnd", {"abc"}, 0, 6, DeleteBeforeCursor, {"abc"}, 0, 3}));

// foo(bar) and foo bar stop on the delimiter because a letter follows it directly. With two spaces
// the first is followed by another space, so the deletion runs on to the b. With no later word the
// rest of the line goes.
INSTANTIATE_TEST_SUITE_P(Words, Deleting, ::testing::Values(
    LineEditCase{"ToLineEnd", {"abcdef"}, 0, 2, DeleteToLineEnd, {"ab"}, 0, 2},
    LineEditCase{"WordBefore", {"x foo bar"}, 0, 5, DeleteWordBefore, {"x  bar"}, 0, 2},
    LineEditCase{"SpacesBefore", {"x  bar"}, 0, 2, DeleteWordBefore, {"x bar"}, 0, 1},
    LineEditCase{"WordBeforeAtTheEnd", {"x foo"}, 0, 5, DeleteWordBefore, {"x "}, 0, 2},
    LineEditCase{"NextWordKeepsAGluedOperator", {"foo(bar)"}, 0, 0, DeleteToNextWord, {"(bar)"}, 0, 0},
    LineEditCase{"NextWordKeepsOneSpace", {"foo bar"}, 0, 0, DeleteToNextWord, {" bar"}, 0, 0},
    LineEditCase{"NextWordTakesSpaces", {"foo  bar"}, 0, 0, DeleteToNextWord, {"bar"}, 0, 0},
    LineEditCase{"NextWordOverDoubleBytes", {kA + kI + " x"}, 0, 0, DeleteToNextWord, {" x"}, 0, 0},
    LineEditCase{"NextWordAtTheEndOfText", {"a foo"}, 0, 2, DeleteToNextWord, {"a "}, 0, 2},
    LineEditCase{"NextWordJoins", {"ab", "cd"}, 0, 2, DeleteToNextWord, {"abcd"}, 0, 2},
    LineEditCase{"NextWordOnTheOpenLine", {"abc"}, 1, 0, DeleteToNextWord, {"abc"}, 1, 0}));

class DeletingKeys : public LineEditingTest {};

TEST_F(DeletingKeys, TheKeysReachTheCommands)
{
    Open({"abc", "def"});
    PlaceCursor(0, 3);
    // Sent as a key press, so the route from key to command is tested too; the rows above name the
    // command directly.
    PressVirtualKey(VK_DELETE);
    EXPECT_EQ(Text(), (Lines{"abcdef"}));
    EXPECT_EQ(CursorBytePosition(), 3) << "the cursor stays at the join";
    PressVirtualKey(VK_BACKSPACE);
    EXPECT_EQ(Text(), (Lines{"abdef"}));
    EXPECT_EQ(CursorBytePosition(), 2);
}

TEST_F(DeletingKeys, TheOpenLineJoinsNothing)
{
    Open({"abc"});
    PlaceCursor(1, 2);
    TypeOver("xy");
    DeleteAtCursor();
    DeleteToNextWord();
    Settle();
    EXPECT_EQ(Text(), (Lines{"abc"}));
    EXPECT_EQ(BufferText(), "xy");
}

// Whether any pixel of cells [first, last) of the top row is not white.
bool TopRowInked(int first, int last)
{
    const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
    for (int y = 0; y < RunningEditor::kCellHeight - 2; ++y) {
        for (int x = first * RunningEditor::kCellWidth; x < last * RunningEditor::kCellWidth; ++x) {
            // The mask drops the top byte, so just the 24 colour bits are compared with white.
            if ((image.At(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(DeletingKeys, TheFreedCellsAreWiped)
{
    Open({"abcdefgh"});
    PlaceCursor(0, 2);
    Settle();
    // The cells must hold ink beforehand, or the check for white below would pass without any
    // wipe.
    ASSERT_TRUE(TopRowInked(3, 8));
    DeleteToLineEnd();
    Settle();
    EXPECT_TRUE(TopRowInked(0, 3)) << "ab and the line-end mark";
    // Cell 8 is included because the line-end mark stood there, after the eight letters.
    EXPECT_FALSE(TopRowInked(3, 9));
}

TEST_F(DeletingKeys, AJoinIsSaved)
{
    Open({"abc", "def"});
    PlaceCursor(1, 0);
    DeleteBeforeCursor();
    Settle();
    ASSERT_TRUE(SaveFile());
    // Opened as binary, since a text-mode read on Windows would translate the line end and stop at
    // 0x1A.
    std::ifstream in(scratch_ / "text.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abcdef\r\n\x1A");
}

}  // namespace
