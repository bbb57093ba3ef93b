// The cursor movement commands through the real editor with the fixed-cell
// font (8 pixels a byte), in an edit window of 60 columns and 19 visible
// rows over a text of 45 lines: double-byte text, lines longer than the
// window, lines of 255 bytes and a short last page.  Each case places the
// cursor, runs one command and compares (line, byte column, TopLine,
// LeftColumn); every command must leave the cursor settled.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../app/running_editor.h"
#include "core/editor_state.h"
#include "platform/messages.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/cursor_movement.h"
#include "view/painting.h"
#include "view/scroll_bars.h"
#include "view/view_geometry.h"

namespace {

// Runs each cursor command on a known text in a window of known size and compares the resulting
// position with numbers worked out by hand. Place writes the view state directly, the command
// runs, and Now reads the state back; then the cursor must be settled and the window must look as
// after a full repaint. Columns count bytes, so a double-byte character takes two. All expected
// numbers rest on the geometry SetUp asserts: window columns 0 to 59, rows 0 to 19, and 26 as the
// top line that puts the open line in the last row.
constexpr int kW = 8;
constexpr int kH = 16;
constexpr int kColumns = 60;
constexpr int kRows = 19;
// Lines count from 0, so the last line with text is 44, and 45 is both the count and the index of
// the empty line after it.
constexpr int kLineCount = 45;  // the open line is line 45
constexpr int kOpenLine = kLineCount;

const std::string kKan = "\x8A\xBF";  // 漢
const std::string kJi = "\x8E\x9A";   // 字

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Lines 0 to 13 are what the cases use; filler makes up the rest.
std::string FixtureText()
{
    const std::string lines[] = {
        "foo  bar",
        // abc 漢字かな　def ｱｲｳ: the ideographic space is a word byte.
        "abc " + kKan + kJi + "\x82\xA9\x82\xC8\x81\x40" "def \xB1\xB2\xB3",
        "",
        "   ",
        "  next",
        "abcdef",
        kKan + kJi + kKan + kJi,  // second bytes at odd columns
        "a" + kKan + kJi + kKan,  // second bytes at even columns
        kKan + kJi + kKan + kJi,
        "a" + kKan + kJi + kKan,
        std::string(100, 'x'),
        "a" + Repeated(kKan, 60),
        std::string(255, 'a'),
        std::string(254, 'b') + "\x88",  // ends in a lone lead byte at 254
    };
    std::string text;
    int count = 0;
    for (const std::string& line : lines) {
        text += line + "\r\n";
        ++count;
    }
    for (; count < kLineCount - 1; ++count) {
        text += "line " + std::to_string(count) + "\r\n";
    }
    return text + "end word\r\n";
}

// The column counts from the line's start, not the window's: {10, 100, 0, 41} means window row 10
// and window column 100 - 41 = 59.
struct At {
    int line;
    int column;  // byte position in the line
    int top;
    int left;
    bool operator==(const At&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it a position would show as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const At& at)
{
    return out << "{line " << at.line << ", column " << at.column << ", top " << at.top << ", left "
               << at.left << "}";
}

struct Case {
    const char* what;
    At start;
    void (*command)();
    At expected;
};

class CursorMovement : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        // Set before the start so that the editor measures its text with this font from the
        // beginning.
        testhooks::UseFixedCellFont(kW, kH, 12);
        const std::string file = WriteFile("moves.txt", FixtureText());
        ASSERT_TRUE(Start({(scratch_ / "tqe").string(), file}));
        // The line count checked below is complete only when the indexer has finished.
        WaitForIndexer();
        // The frame's controls take 14 pixels across; 360 high and the menu
        // bar leave the edit window 325 pixels, 19 whole rows below the first.
        SWP menuBar{};
        // The menu bar's height is measured and added to the frame, so the edit window keeps its
        // height whatever the bar takes.
        WinQueryWindowPos(WinWindowFromID(g_editor.windows.frame, FID_MENU), &menuBar);
        WinSetWindowPos(g_editor.windows.frame, HWND_TOP, 0, 0, kColumns * kW + 14, 360 + menuBar.cy,
                        SWP_SIZE);
        Settle();
        // These are ASSERTs because one column or row more would make nearly every case fail with
        // a misleading position.
        ASSERT_EQ(g_editor.text.lines->count.load(), kLineCount);
        ASSERT_EQ(g_editor.view.visibleColumns, kColumns);
        ASSERT_EQ(g_editor.view.visibleRows, kRows);
        ASSERT_EQ(g_editor.view.editRect.xRight, kColumns * kW);
    }

    void TearDown() override
    {
        // The editor goes first, since it uses the font until it ends.
        RunningEditor::TearDown();
        testhooks::UseFixedCellFont(0, 0, 0);
    }

    // Sets a position without using any movement command, so a case tests only its own command.
    // LeaveLine has to come first, as it deals with the line the cursor is on, and the new top
    // line and row change which line that is. SettleCursor comes last, when all the fields it
    // works from are set.
    static void Place(const At& at)
    {
        ViewState& v = g_editor.view;
        LeaveLine();
        v.topLine = at.top;
        v.cursorRow = at.line - at.top;
        v.leftColumn = at.left;
        v.cursorColumn = at.column - at.left;
        // Makes the next snap go left. A test that wants the other direction must set the field
        // after Place.
        v.snapAlternate = 0;
        RefreshScrollBars();
        RepaintView();
        SettleCursor();
    }

    static At Now()
    {
        const ViewState& v = g_editor.view;
        return {CurrentLineIndex(), CursorBytePosition(), v.topLine, v.leftColumn};
    }

    // The cursor stands in the window on a character's first byte, at the
    // x measured for it, within the line buffer.
    static void ExpectSettled(const char* what, bool mayStandAfterLoneLead = false)
    {
        const ViewState& v = g_editor.view;
        const int position = CursorBytePosition();
        EXPECT_GE(v.cursorColumn, 0) << what;
        // 255 is the last position a line allows: after its 255th byte.
        EXPECT_LE(position, 255) << what;
        // Row 19 is allowed, because 19 whole rows lie below row 0.
        EXPECT_LE(v.cursorRow, kRows) << what;
        EXPECT_EQ(v.cursorX, g_editor.charPositions[position].x) << what;
        EXPECT_GE(v.cursorX, v.editRect.xLeft) << what;
        // The right edge is outside the window: column 59 starts at pixel 472, while column 60
        // would start at 480, the edge itself.
        EXPECT_LT(v.cursorX, v.editRect.xRight) << what;
        // After a lone lead byte at 254, position 255 is where its second byte would be, so the
        // caller can switch this check off.
        if (!mayStandAfterLoneLead) {
            EXPECT_FALSE(IsSecondByte(position)) << what;
        }
        // For a line without an index entry the default LineEntry stands in, so the buffer must
        // then have that entry's length.
        EXPECT_EQ(g_editor.text.buffer->length,
                  LineIndexEntry(g_editor.text.lines, CurrentLineIndex()).value_or(LineEntry{}).length)
            << what << ": the buffer holds the current line";
    }

    // What the window shows after a move is what a full repaint shows:
    // the scrolls drew every row that came into view, the cursor's row
    // where it now stands.
    static void ExpectDrawnAsRepainted(const char* what)
    {
        const HWND edit = g_editor.windows.edit;
        // Must be grabbed before RepaintView, which would paint over whatever the command's own
        // drawing left wrong.
        const testhooks::WindowImage shown = testhooks::GrabWindowImage(edit, false);
        RepaintView();
        SettleCursor();
        const testhooks::WindowImage repainted = testhooks::GrabWindowImage(edit, false);
        // The loop below uses one index for both images, so their sizes have to match.
        ASSERT_EQ(shown.pixels.size(), repainted.pixels.size());
        // Counting gives one failure with the number of wrong pixels instead of one for each
        // pixel.
        int differing = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
            differing += shown.pixels[i] != repainted.pixels[i];
        }
        EXPECT_EQ(differing, 0) << what;
    }

    void Run(const Case& c)
    {
        Place(c.start);
        // Separates a bad start position from a bad command. A failure here returns from Run only,
        // and the table's loop goes on with the next case.
        ASSERT_EQ(Now(), c.start) << c.what << ": placed";
        c.command();
        EXPECT_EQ(Now(), c.expected) << c.what;
        ExpectSettled(c.what);
        // Comes last because it repaints the window.
        ExpectDrawnAsRepainted(c.what);
    }
};

TEST_F(CursorMovement, WordMovesOverMixedTextAndAcrossLines)
{
    const Case cases[] = {
        {"next from inside foo", {0, 1, 0, 0}, NextWord, {0, 5, 0, 0}},
        {"next from bar at the line's end", {0, 5, 0, 0}, NextWord, {1, 0, 0, 0}},
        {"next from abc to the kanji", {1, 0, 0, 0}, NextWord, {1, 4, 0, 0}},
        {"next passes the ideographic space", {1, 4, 0, 0}, NextWord, {1, 18, 0, 0}},
        {"next passes empty and blank lines", {1, 18, 0, 0}, NextWord, {4, 2, 0, 0}},
        {"next reaches column 0 of a line", {4, 2, 0, 0}, NextWord, {5, 0, 0, 0}},
        {"previous from the a of bar", {0, 6, 0, 0}, PreviousWord, {0, 0, 0, 0}},
        {"previous from the b of bar", {0, 5, 0, 0}, PreviousWord, {0, 0, 0, 0}},
        {"previous from half-width kana", {1, 20, 0, 0}, PreviousWord, {1, 4, 0, 0}},
        {"previous from the kanji", {1, 4, 0, 0}, PreviousWord, {1, 0, 0, 0}},
        {"previous from column 0 to the line above", {1, 0, 0, 0}, PreviousWord, {0, 5, 0, 0}},
        {"previous stops at column 0 after a space", {4, 2, 0, 0}, PreviousWord, {4, 0, 0, 0}},
        {"previous from a leading space", {4, 0, 0, 0}, PreviousWord, {3, 0, 0, 0}},
        {"previous inside the first word", {0, 2, 0, 0}, PreviousWord, {0, 0, 0, 0}},
        // Column 0 comes into view rather than the cursor going left of the
        // window with a negative column.
        {"previous inside the first word, scrolled", {0, 2, 0, 1}, PreviousWord, {0, 0, 0, 0}},
        {"next from the long line's end", {10, 100, 0, 41}, NextWord, {11, 0, 0, 0}},
        {"previous onto a long line", {11, 0, 0, 0}, PreviousWord, {10, 0, 0, 0}},
        {"previous from column 0 over a lone lead byte", {14, 0, 0, 0}, PreviousWord, {13, 0, 0, 0}},
        {"previous scrolls back to column 0", {10, 100, 0, 41}, PreviousWord, {10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Run(c);
    }
}

TEST_F(CursorMovement, NextWordReportsWhetherItFoundOne)
{
    Place({44, 0, 26, 0});  // "end word"
    EXPECT_TRUE(MoveToNextWord());
    EXPECT_EQ(Now(), (At{44, 4, 26, 0}));
    // False does not mean that nothing moved: the cursor goes on to the open line.
    EXPECT_FALSE(MoveToNextWord()) << "no word after the last one";
    EXPECT_EQ(Now(), (At{kOpenLine, 0, 26, 0})) << "the open line's first visible column";
    ExpectSettled("next word at the end");
}

TEST_F(CursorMovement, VerticalMovesSnapAlternatelyLeftThenRight)
{
    // Column 3 of "abcdef", then down and up through lines whose column 3
    // or 2 is a second byte: the first snap goes left, the next right.
    Place({5, 3, 0, 0});
    const struct {
        void (*command)();
        At expected;
        std::uint32_t snapAlternate;
    } steps[] = {
        {CursorDown, {6, 2, 0, 0}, 1},
        {CursorDown, {7, 3, 0, 0}, 0},
        {CursorDown, {8, 2, 0, 0}, 1},
        {CursorDown, {9, 3, 0, 0}, 0},
        {CursorUp, {8, 2, 0, 0}, 1},
        {CursorUp, {7, 3, 0, 0}, 0},
    };
    // There is no Place between the steps: position and snapAlternate must carry over from one to
    // the next.
    for (const auto& step : steps) {
        step.command();
        EXPECT_EQ(Now(), step.expected);
        EXPECT_EQ(g_editor.view.snapAlternate, step.snapAlternate) << step.expected;
        ExpectSettled("vertical snap");
    }
}

TEST_F(CursorMovement, LineMovesAtTheEdgesOfTheText)
{
    const Case cases[] = {
        {"up on the first line", {0, 3, 0, 0}, CursorUp, {0, 3, 0, 0}},
        {"up from the top row scrolls", {5, 2, 5, 0}, CursorUp, {4, 2, 4, 0}},
        {"up keeps the column beyond a short line's end", {10, 10, 0, 0}, CursorUp, {9, 10, 0, 0}},
        {"and back onto a long one", {9, 10, 0, 0}, CursorDown, {10, 10, 0, 0}},
        {"down scrolls before the last whole row", {18, 0, 0, 0}, CursorDown, {19, 0, 1, 0}},
        {"down from the last line", {44, 2, 26, 0}, CursorDown, {kOpenLine, 2, 27, 0}},
        {"down on the open line", {kOpenLine, 2, 27, 0}, CursorDown, {kOpenLine, 2, 27, 0}},
        {"left at column 0 of the first line", {0, 0, 0, 0}, CursorLeft, {0, 0, 0, 0}},
        {"left at column 0 goes to the line above's end", {5, 0, 0, 0}, CursorLeft, {4, 6, 0, 0}},
        {"left from the top row scrolls up", {5, 0, 5, 0}, CursorLeft, {4, 6, 4, 0}},
        {"scroll forward", {3, 1, 0, 0}, ScrollForwardOneLine, {4, 1, 1, 0}},
        {"scroll forward at the end", {30, 1, 26, 0}, ScrollForwardOneLine, {30, 1, 26, 0}},
        {"scroll back", {20, 1, 15, 0}, ScrollBackOneLine, {19, 1, 14, 0}},
        {"scroll back at the top", {3, 1, 0, 0}, ScrollBackOneLine, {3, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Run(c);
    }
}

TEST_F(CursorMovement, PageAndJumpMovesOnAShortLastPage)
{
    const Case cases[] = {
        {"page down keeps the row", {5, 3, 0, 0}, PageDown, {24, 3, 19, 0}},
        {"page down near the end goes to the open line", {24, 3, 19, 0}, PageDown, {kOpenLine, 3, 26, 0}},
        {"page down with the end in view", {30, 3, 26, 0}, PageDown, {30, 3, 26, 0}},
        {"page up", {kOpenLine, 3, 26, 0}, PageUp, {26, 3, 7, 0}},
        {"page up to the top", {26, 3, 7, 0}, PageUp, {19, 3, 0, 0}},
        {"page up at the top goes to row 0", {19, 3, 0, 0}, PageUp, {0, 3, 0, 0}},
        {"file end keeps the column", {5, 3, 0, 0}, FileEnd, {kOpenLine, 3, 26, 0}},
        {"file top resets column and scroll", {30, 100, 26, 41}, FileTop, {0, 0, 0, 0}},
        {"screen top", {30, 100, 26, 41}, ScreenTop, {26, 41, 26, 41}},
        {"screen bottom", {5, 3, 0, 0}, ScreenBottom, {19, 0, 0, 0}},
        {"screen bottom at the end", {30, 3, 26, 0}, ScreenBottom, {kOpenLine, 0, 26, 0}},
        {"screen bottom past the end", {31, 3, 30, 0}, ScreenBottom, {kOpenLine, 0, 30, 0}},
    };
    for (const Case& c : cases) {
        Run(c);
    }
}

TEST_F(CursorMovement, HorizontalMovesScrollAtTheWindowsEdges)
{
    const Case cases[] = {
        {"right into the last column", {10, 58, 0, 0}, CursorRight, {10, 59, 0, 0}},
        {"right past the right edge scrolls", {10, 59, 0, 0}, CursorRight, {10, 60, 0, 1}},
        {"left in the first column scrolls", {10, 1, 0, 1}, CursorLeft, {10, 0, 0, 0}},
        {"line end of a long line", {10, 0, 0, 0}, LineEnd, {10, 100, 0, 41}},
        {"line end beyond the end stays", {5, 9, 0, 0}, LineEnd, {5, 9, 0, 0}},
        {"line start", {10, 100, 0, 41}, LineStart, {10, 0, 0, 0}},
        {"left at column 0 to a long line's end", {11, 0, 0, 0}, CursorLeft, {10, 100, 0, 41}},
        {"right beyond the end of a line", {5, 6, 0, 0}, CursorRight, {5, 7, 0, 0}},
        {"right over kanji", {6, 2, 0, 0}, CursorRight, {6, 4, 0, 0}},
        {"right over kanji past the edge", {11, 59, 0, 0}, CursorRight, {11, 61, 0, 2}},
        {"left onto a second byte", {11, 61, 0, 2}, CursorLeft, {11, 59, 0, 2}},
        {"left onto a second byte in the first column", {11, 3, 0, 3}, CursorLeft, {11, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Run(c);
    }
}

TEST_F(CursorMovement, TheCursorNeverPassesByte255)
{
    const Case cases[] = {
        {"line end of 255 bytes", {12, 0, 0, 0}, LineEnd, {12, 255, 0, 196}},
        {"right at 255 goes to the next line", {12, 255, 0, 196}, CursorRight, {13, 0, 0, 0}},
        {"line end before a lone lead byte", {13, 0, 0, 0}, LineEnd, {13, 254, 0, 195}},
        {"left at column 0 to 255 bytes", {13, 0, 0, 0}, CursorLeft, {12, 255, 0, 196}},
        {"left at column 0 to a lone lead byte", {14, 0, 0, 0}, CursorLeft, {13, 254, 0, 196}},
        {"right at 255 on the open line", {kOpenLine, 255, 26, 196}, CursorRight, {kOpenLine, 0, 26, 0}},
    };
    for (const Case& c : cases) {
        Run(c);
    }

    // Over the lone lead byte at 254 the cursor stops at 255.
    Place({13, 254, 0, 196});
    // Position 255 now follows a lead byte, hence the `true` passed to ExpectSettled below.
    CursorRight();
    EXPECT_EQ(Now(), (At{13, 255, 0, 196}));
    ExpectSettled("right over a lead byte at 254", true);
    CursorRight();
    EXPECT_EQ(Now(), (At{14, 0, 0, 0}));

    // Down from 255 onto the lone lead byte snaps left both times, though
    // the second snap would go right.
    for (int i = 0; i < 2; ++i) {
        Place({12, 255, 0, 196});
        // Set after Place, which clears it. With 1 the snap would go right, from 255 to 256,
        // beyond the last position, so it has to go left to 254 in both rounds.
        g_editor.view.snapAlternate = static_cast<std::uint32_t>(i);
        CursorDown();
        EXPECT_EQ(Now(), (At{13, 254, 0, 196})) << "snap " << i;
        ExpectSettled("down onto a lone lead byte");
    }
}

TEST_F(CursorMovement, RightWithoutPastLineEndGoesToTheNextLine)
{
    // With the flag off, a line's length is the limit: in "abcdef" column 6 leads to the next
    // line, where left returns to 0. The open line has no next line, so from column 3 the cursor
    // goes to its column 0.
    g_editor.flags.cursorPastLineEnd = false;
    const Case cases[] = {
        {"right at a line's end", {5, 6, 0, 0}, CursorRight, {6, 0, 0, 0}},
        {"right at a scrolled line's end", {10, 100, 0, 41}, CursorRight, {11, 0, 0, 0}},
        {"right at the end of a line scrolled a little", {5, 6, 0, 3}, CursorRight, {6, 0, 0, 0}},
        {"right within the line", {5, 2, 0, 0}, CursorRight, {5, 3, 0, 0}},
        {"right on the open line", {kOpenLine, 3, 26, 0}, CursorRight, {kOpenLine, 0, 26, 0}},
    };
    for (const Case& c : cases) {
        Run(c);
    }
}

TEST_F(CursorMovement, HorizontalStepsDropTypeAhead)
{
    const HWND edit = g_editor.windows.edit;
    QMSG queued{};
    Place({5, 2, 0, 0});
    // The key is only posted; nothing settles before the checks, so it stays queued unless a
    // command removes it.
    ASSERT_TRUE(testhooks::PostKey(edit, {"Down", ""}));
    CursorUp();  // a vertical move keeps it
    // PM_NOREMOVE looks at the message without taking it, so its absence in the second check is
    // CursorRight's doing.
    EXPECT_TRUE(WinPeekMsg(g_editor.windows.hab, &queued, edit, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    CursorRight();
    EXPECT_FALSE(WinPeekMsg(g_editor.windows.hab, &queued, edit, WM_CHAR, WM_CHAR, PM_NOREMOVE));
}

TEST_F(CursorMovement, WithLineNumbersShownLeftAndRightRedrawTheColumn)
{
    g_editor.flags.showLineNumbers = true;
    // Window coordinates count up from the bottom and image rows down from the top, so the strip's
    // rows run from height - yTop to height - yBottom. In a frame 400 high, a strip from 0 to 20
    // is image rows 380 to 399.
    const auto statusStrip = [] {
        const testhooks::WindowImage frame = testhooks::GrabWindowImage(g_editor.windows.frame, false);
        const RECTL strip = g_editor.view.statusRect;
        std::vector<std::uint32_t> pixels;
        for (int y = frame.height - strip.yTop; y < frame.height - strip.yBottom; ++y) {
            for (int x = strip.xLeft; x < strip.xRight; ++x) {
                pixels.push_back(frame.At(x, y));
            }
        }
        return pixels;
    };
    Place({5, 2, 0, 0});
    // The column goes 2, 3, 2, 1, so each command gives the status line something new to show.
    for (void (*command)() : {CursorRight, CursorLeft, CursorLeft}) {
        const std::vector<std::uint32_t> before = statusStrip();
        command();
        const std::vector<std::uint32_t> after = statusStrip();
        EXPECT_NE(after, before) << "the column changed";
        // A full redraw must change nothing, which proves that the command had already drawn the
        // current column.
        DrawStatusLine();
        EXPECT_EQ(statusStrip(), after) << "and is shown";
    }
}

}  // namespace
