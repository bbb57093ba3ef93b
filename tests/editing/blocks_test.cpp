// Block copy, delete and paste through the real editor and the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/blocks.h"
#include "editing/block_menu_state.h"
#include "editing/clipboard_text.h"
#include "marked_text_fixture.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_copies.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks_keys.h"

namespace {

using Lines = std::vector<std::string>;

// "漢" and "字" in CP932.
const std::string kKan = "\x8a\xbf";
// No space follows the escapes in these two constants: the bytes are compared with the text as it
// is stored.
const std::string kJi = "\x8e\x9a";

// Anchor and end stand in the order of marking, so the end may lie before the anchor. Columns
// count bytes and may lie past the end of their line or on a character's second byte.
struct MarkCase {
    const char* name;
    Lines before;
    std::int32_t anchorLine, anchorColumn, endLine, endColumn;
    std::string copied;  // clipboard bytes
    Lines afterDelete;
    std::int32_t cursorLine, cursorByte;  // after the delete
};

class Blocks : public MarkedTextEditor {};

TEST_F(Blocks, CopyAndDeleteTable)
{
    // In the joined case the mark runs from 0,2 to 2,1: cd, the whole of mid and w are copied, and
    // ab and xyz meet in one line. In the last case column 2 is a second byte in both lines, so
    // the start moves on to byte 3 and the end back to byte 1; both characters stay in the text
    // and neither reaches the clipboard.
    const MarkCase cases[] = {
        {"whole lines from column 0", {"l0", "l1", "l2", "l3"}, 1, 0, 3, 0, "l1\r\nl2\r\n",
         {"l0", "l3"}, 1, 0},
        {"within one line, backwards", {"abcdef"}, 0, 4, 0, 1, "bcd", {"aef"}, 0, 1},
        {"start and end joined", {"abcd", "mid", "wxyz"}, 0, 2, 2, 1, "cd\r\nmid\r\nw",
         {"abxyz"}, 0, 2},
        {"start past its line's end is filled with spaces", {"ab", "wxyz"}, 0, 4, 1, 2,
         "\r\nwx", {"ab  yz"}, 0, 4},
        {"end line shorter than the end column goes", {"ab", "wx", "keep"}, 0, 1, 1, 5,
         "b\r\nwx", {"a", "keep"}, 0, 1},
        {"double-byte characters inside one line", {"a" + kKan + kJi + "b"}, 0, 1, 0, 3,
         kKan, {"a" + kJi + "b"}, 0, 1},
        // Edits after marking can leave an edge on a second byte.
        {"block edges inside characters leave them whole", {"a" + kKan + "b", "c" + kJi + "d"}, 0, 2, 1, 2,
         "b\r\nc", {"a" + kKan + kJi + "d"}, 0, 3},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.before);
        Mark(c.anchorLine, c.anchorColumn, c.endLine, c.endColumn);
        ASSERT_TRUE(BlockItemsEnabled(g_editor.flags, g_editor.mark));
        BlockCopy();
        EXPECT_FALSE(g_editor.flags.markActive);
        EXPECT_EQ(ClipboardBytes(), c.copied);
        EXPECT_EQ(TextLines(), c.before) << "copy leaves the text alone";

        // The copy cleared markActive, so the delete needs the mark set anew.
        Mark(c.anchorLine, c.anchorColumn, c.endLine, c.endColumn);
        BlockDelete();
        EXPECT_EQ(ClipboardBytes(), c.copied);
        EXPECT_EQ(TextLines(), c.afterDelete);
        EXPECT_EQ(CursorLine(), c.cursorLine);
        EXPECT_EQ(CursorByte(), c.cursorByte);
    }
}

// When the two remains are too long for one line, the delete starts a second line instead of
// cutting text off.
TEST_F(Blocks, AJoinThatWouldPassTheLineLimitKeepsTheRestAsALineOfItsOwn)
{
    const std::string start(200, 's');
    const std::string end = "xy" + std::string(52, 'e') + kKan + std::string(80, 'f');
    Open({start, "middle", end});
    Mark(0, 150, 2, 1);
    BlockDelete();
    // 150 kept bytes and the end line's 135 after its first make 285.
    const std::string rest = end.substr(1);
    const std::string joined = start.substr(0, 150) + rest;
    const Lines lines = TextLines();
    ASSERT_EQ(lines.size(), 2u);
    // Behind the 150 kept bytes 105 more fit. 漢 lies at bytes 203 and 204 of the joined text,
    // clear of the cut, so the break comes at exactly 255 and 30 bytes go to the second line.
    EXPECT_EQ(lines[0], joined.substr(0, 255));
    EXPECT_EQ(lines[1], joined.substr(255));
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 255u);
    }
}

// The joined text is 200 + 54 + 2 + 4 = 260 bytes. A cut at 255 would part the two bytes of 漢, so
// the first line ends at 254.
TEST_F(Blocks, AJoinSplitsBeforeADoubleByteCharacterTheLimitWouldCut)
{
    const std::string start(200, 's');
    const std::string end = "x" + std::string(54, 'e') + kKan + "tail";  // 漢 at 254-255 joined
    Open({start, end});
    Mark(0, 200, 1, 1);
    BlockDelete();
    const Lines lines = TextLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], start + std::string(54, 'e'));
    EXPECT_EQ(lines[1], kKan + "tail");
}

TEST_F(Blocks, TextTypedInsideAMarkIsWhatGetsCopiedAndCut)
{
    Open({"abc", "def"});
    Mark(0, 0, 0, 2);
    // The line buffer holds an edit not yet committed.
    LineBuffer& buffer = *g_editor.text.buffer;
    buffer.data[0] = 'X';
    buffer.data[1] = 'Y';
    buffer.dirty = 1;
    BlockDelete();
    EXPECT_EQ(ClipboardBytes(), "XY");
    EXPECT_EQ(TextLines(), (Lines{"c", "def"}));
}

TEST_F(Blocks, AnEmptyMarkCopiesNothingAndStays)
{
    Open({"abc"});
    // Known contents make a copy of zero bytes visible: it would replace this text.
    testhooks::SetHostClipboardText("before");
    Mark(0, 2, 0, 2);
    EXPECT_FALSE(BlockItemsEnabled(g_editor.flags, g_editor.mark));
    BlockCopy();
    EXPECT_TRUE(g_editor.flags.markActive);
    EXPECT_EQ(ClipboardBytes(), "before");
    BlockDelete();
    EXPECT_EQ(TextLines(), (Lines{"abc"}));
}

TEST_F(Blocks, TheMenuItemsFollowTheMarkedAreaNotAProductOfItsCorners)
{
    Open({"abc", "def", "ghi"});
    // Line times column is 2 at both corners, yet the block holds text.
    Mark(1, 2, 2, 1);
    EXPECT_TRUE(BlockItemsEnabled(g_editor.flags, g_editor.mark));
    // In box mode the width decides: columns 1 to 1 hold nothing, even over three lines.
    g_editor.flags.boxMode = true;
    Mark(0, 1, 2, 1);
    EXPECT_FALSE(BlockItemsEnabled(g_editor.flags, g_editor.mark)) << "a box of no columns";
    g_editor.flags.markActive = false;
    Mark(0, 0, 1, 1);
    // These corners do enclose text, so the cleared flag alone has to turn the items off.
    g_editor.flags.markActive = false;
    EXPECT_FALSE(BlockItemsEnabled(g_editor.flags, g_editor.mark));
}

TEST_F(Blocks, EscHeldStopsADeleteBetweenLines)
{
    Open({"l0", "l1", "l2", "l3", "l4"});
    Mark(0, 0, 4, 0);
    // The copy does not poll; the delete's first poll passes and the second
    // (after the start line) finds Esc down.
    testhooks::ForceKeyDown(kEscScanCode, 1);
    BlockDelete();
    testhooks::ClearForcedKeys();
    // The copy was complete before the first line was removed, so a delete stopped midway loses
    // nothing: l0 is gone from the text but is on the clipboard.
    EXPECT_EQ(ClipboardBytes(), "l0\r\nl1\r\nl2\r\nl3\r\n");
    EXPECT_EQ(TextLines(), (Lines{"l1", "l2", "l3", "l4"}));
}

TEST_F(Blocks, PasteTable)
{
    // In insert mode the text right of the cursor moves behind the last pasted piece: xy with A
    // and B pasted at byte 1 becomes xA and By. In overwrite mode that text is dropped, and
    // further pieces replace whole lines, or append lines once the text has run out. A line end
    // closing the clipboard text gives an empty last piece, which in overwrite mode leaves the
    // next line as it is.
    const PasteCase cases[] = {
        {"insert splits the line", {"xy"}, 0, 1, true, "A\r\nB", {"xA", "By"}, 1, 1},
        {"insert of LF text", {"xy", "z"}, 0, 1, true, "A\nB\nC", {"xA", "B", "Cy", "z"}, 2, 1},
        {"insert with a lone CR and LF CR", {"xy"}, 0, 0, true, "A\rB\n\rC", {"A", "B", "Cxy"}, 2, 1},
        {"insert of text ending in a line end", {"xy"}, 0, 1, true, "A\n", {"xA", "y"}, 1, 0},
        {"insert past the line's end fills with spaces", {"ab"}, 0, 4, true, "Z", {"ab  Z"}, 0, 5},
        {"insert of double-byte text", {"ab"}, 0, 1, true, "漢\n字", {"a" + kKan, kJi + "b"}, 1, 2},
        {"insert on the open line", {"ab"}, 1, 0, true, "new", {"ab", "new"}, 1, 3},
        {"overwrite replaces the rest of the line", {"abcdef"}, 0, 2, false, "XY", {"abXY"}, 0, 4},
        {"overwrite of several lines", {"abcdef", "ghijk", "lm"}, 0, 1, false, "1\n23\n4",
         {"a1", "23", "4"}, 2, 1},
        {"overwrite ending in a line end leaves the next line", {"abc", "def"}, 0, 1, false, "X\n",
         {"aX", "def"}, 1, 0},
        {"overwrite below the last line appends lines", {"abc", "def"}, 1, 1, false, "1\n2\n3",
         {"abc", "d1", "2", "3"}, 3, 1},
    };
    CheckPastes(cases);
}

TEST_F(Blocks, PasteGoesIntoTheTextTypedBeforeIt)
{
    Open({"abc"});
    PlaceCursor(0, 2);
    LineBuffer& buffer = *g_editor.text.buffer;
    // From here the stored line abc is stale; the paste has to splice into Xbc.
    buffer.data[0] = 'X';
    buffer.dirty = 1;
    testhooks::SetHostClipboardText("!");
    BlockPaste();
    EXPECT_EQ(TextLines(), (Lines{"Xb!c"}));
}

TEST_F(Blocks, EscHeldStopsAPasteBetweenLinesAndTheRestOfTheLineStillFollows)
{
    Open({"xy"});
    PlaceCursor(0, 1);
    testhooks::SetHostClipboardText("A\nB\nC");
    testhooks::ForceKeyDown(kEscScanCode, 1);  // the paste's second poll finds it
    BlockPaste();
    testhooks::ClearForcedKeys();
    // B and C never go in, but the y split off at the cursor is put back behind A.
    EXPECT_EQ(TextLines(), (Lines{"xAy"}));
    EXPECT_EQ(CursorByte(), 2);
}

// 250 + 4 bytes leave room for one more and 漢 needs two, so the line breaks before it. The old
// tail yz follows the pasted text onto the new line, and the cursor stops in front of it, at byte
// 4.
TEST_F(Blocks, InsertWrapsALongLineAtACharacterBoundary)
{
    Open({std::string(250, 'a') + "yz"});
    g_editor.flags.insertMode = true;
    PlaceCursor(0, 250);
    testhooks::SetHostClipboardText("bbbb漢cc");  // 漢 would take bytes 254 and 255
    BlockPaste();
    const Lines lines = TextLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(250, 'a') + "bbbb");
    EXPECT_EQ(lines[1], kKan + "ccyz");
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(CursorByte(), 4);
}

TEST_F(Blocks, CopyThenPasteRoundTripsThroughTheFile)
{
    Open({"one " + kKan + kJi, "two", "three"});
    // The mark takes 漢字, one line break and the word two, with no break at its end.
    Mark(0, 4, 1, 3);
    BlockCopy();
    g_editor.flags.insertMode = true;
    PlaceCursor(2, 5);
    BlockPaste();
    // The saver ends the file with 0x1A.
    EXPECT_EQ(SavedBytes(), "one " + kKan + kJi + "\r\ntwo\r\nthree" + kKan + kJi + "\r\ntwo\r\n\x1A");
}

TEST_F(Blocks, UnexpressibleCharactersArePastedAsASubstituteAndTheUserIsToldOnce)
{
    Open({"ab"});
    g_editor.flags.insertMode = true;
    PlaceCursor(0, 1);
    testhooks::SetHostClipboardText("😀\n한");
    const auto boxesBefore = testhooks::MessageBoxCalls().size();
    BlockPaste();
    // The second literal is split before b because the hex escape would take b as a further digit.
    EXPECT_EQ(TextLines(), (Lines{"a\x81\x45", "\x81\x45" "b"}));
    // Two characters were replaced, yet one paste shows one box.
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), boxesBefore + 1);
    EXPECT_NE(testhooks::MessageBoxCalls().back().text.find("\x81\x45"), std::string::npos)
        << "message 35 names the substitute";

    testhooks::SetHostClipboardText("plain");
    BlockPaste();
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), boxesBefore + 1);
}

TEST_F(Blocks, PasteWithAnEmptyClipboardChangesNothingAndClosesIt)
{
    Open({"abc"});
    testhooks::ClearHostClipboard();
    EXPECT_FALSE(PasteItemEnabled());
    PlaceCursor(0, 1);
    BlockPaste();
    EXPECT_EQ(TextLines(), (Lines{"abc"}));
    EXPECT_FALSE(g_editor.text.documentModified);
    ASSERT_TRUE(WinOpenClipbrd(g_editor.windows.hab)) << "closed again";
    WinCloseClipbrd(g_editor.windows.hab);
    testhooks::SetHostClipboardText("x");
    EXPECT_TRUE(PasteItemEnabled());
}

// A delete copies first and removes text only if that worked. When the copy fails, the text and
// the old clipboard contents both survive, but the mark is given up.
TEST_F(Blocks, WithoutSharedMemoryNothingIsCutAndOnlyTheMarkCommandsSaySo)
{
    Open({"abc", "def"});
    testhooks::SetHostClipboardText("before");
    testhooks::FailSharedMemory(true);
    const auto boxesBefore = testhooks::MessageBoxCalls().size();
    CopyListToClipboard("", {"item"});
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), boxesBefore) << "list copies fail silently";
    Mark(0, 1, 1, 1);
    BlockDelete();
    // Switched off ahead of the ASSERT below, which on failure leaves the test at once.
    testhooks::FailSharedMemory(false);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), boxesBefore + 1);
    EXPECT_EQ(testhooks::MessageBoxCalls().back().text, "MemError");
    EXPECT_FALSE(g_editor.flags.markActive);
    EXPECT_EQ(TextLines(), (Lines{"abc", "def"}));
    EXPECT_EQ(ClipboardBytes(), "before");
}

// CR LF and LF CR count as one break, the same byte twice as two. Text ending in a break yields an
// empty last line, but empty text yields no line at all.
TEST(ClipboardLines, EachKindOfLineEndIsOneBreakAndTheTextEndsAtItsZero)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    // The text with a zero inside is built with its length, 3, because a string made from the bare
    // literal would already end at the zero.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {std::string("a\0b", 3), {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitClipboardLines(c.text), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(ListRows, EveryItemIsARowWithTheFileNameWhenThereIsOne)
{
    EXPECT_EQ(ListRowsText("C:\\A.C", {"1", "two", "3"}),
              "C:\\A.C 1\r\nC:\\A.C two\r\nC:\\A.C 3\r\n");
    EXPECT_EQ(ListRowsText("", {"1", "two"}), "1\r\ntwo\r\n");
    // The 255-byte limit holds for the row without its line end: 300 bytes are cut to 255 and CR
    // LF comes on top.
    EXPECT_EQ(ListRowsText("", {std::string(300, 'i')}), std::string(255, 'i') + "\r\n");
}

}  // namespace
