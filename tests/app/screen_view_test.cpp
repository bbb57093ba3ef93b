// The editor on screen, through the real start-up under the offscreen
// platform with the fixed-cell font: a file of mixed CP932 text is loaded
// and shown, its current line measured byte by byte, the cursor kept off
// second bytes, the current line red, line-end marks drawn, the status
// strip written.  A picture of the window is kept as a test artefact.
#include <gtest/gtest.h>

#include "running_editor.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/editor_state.h"
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/view_geometry.h"
#include "view/inline_conversion.h"
#include "editing/marking.h"
#include "platform/testing/test_hooks_input.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = RunningEditor::kCellWidth;
constexpr int kH = RunningEditor::kCellHeight;
constexpr int kAscent = RunningEditor::kCellAscent;

// ASCII with a tab and kanji (漢字), half-width katakana, a lone lead byte
// at a line's end, a byte that is not CP932.
const std::string kFixture =
    "int a;\t// \x8A\xBF\x8E\x9A\r\n"
    "\xB1\xB2\xB3x\r\n"
    "abc\x88\r\n"
    "bad\xA0" "byte\r\n";

class ScreenView : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        UseFixedCells();
        ASSERT_TRUE(StartOnFile("mixed.c", kFixture));
    }

    // Pixels of row `row`, cells [first, first + count), that are not white
    // (or that are `rgb`).  A row's baseline lies on its cell's lower edge,
    // so its cells reach the descent into the next row.
    int InkInCells(int row, int first, int count, std::uint32_t rgb = 0)
    {
        const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
        int ink = 0;
        const int top = (row + 1) * kH - kAscent;
        for (int y = top; y < top + kH; ++y) {
            for (int x = first * kW; x < (first + count) * kW && x < image.width; ++x) {
                const std::uint32_t pixel = image.At(x, y) & 0xFFFFFF;
                ink += rgb == 0 ? pixel != 0xFFFFFF : pixel == rgb;
            }
        }
        return ink;
    }

};

TEST_F(ScreenView, ShowsTheFileWithTheCurrentLineRedAndLineEndMarks)
{
    ASSERT_EQ(g_editor.text.lines->count.load(), 4);
    const fs::path picture = fs::path(TESSERA_TEST_OUTPUT) / "screen_view.png";
    fs::create_directories(picture.parent_path());
    EXPECT_TRUE(testhooks::SaveWindowPicture(g_editor.windows.frame, picture.c_str()));

    EXPECT_GT(InkInCells(0, 0, 6, 0xFF0000), 0) << "the current line is drawn red";
    EXPECT_EQ(InkInCells(1, 0, 4, 0xFF0000), 0) << "other lines are not";
    EXPECT_GT(InkInCells(1, 0, 4), 0) << "half-width katakana are drawn";
    EXPECT_GT(InkInCells(0, 10, 4), 0) << "the kanji are drawn";
    // Row 4 lies below the text: it shows only the line-end mark.
    EXPECT_GT(InkInCells(4, 0, 1), 0);
    EXPECT_EQ(InkInCells(4, 1, 10), 0);
    // The invalid byte keeps its one cell: "byte" follows at column 4.
    EXPECT_GT(InkInCells(3, 4, 4), 0);
}

TEST_F(ScreenView, CurrentLineIsMeasuredByteByByte)
{
    const POINTL* p = g_editor.charPositions;
    const LONG x0 = g_editor.view.editRect.xLeft;
    EXPECT_EQ(p[7].x, x0 + 7 * kW) << "the tab at 6 takes one cell";
    EXPECT_EQ(p[10].x, x0 + 10 * kW) << "漢 starts at 10";
    EXPECT_EQ(p[11].x, x0 + 10 * kW + kW) << "its second byte sits half-way";
    EXPECT_EQ(p[12].x, x0 + 12 * kW) << "字";
    EXPECT_EQ(p[14].x, x0 + 14 * kW) << "after 字 the padding spaces";
    EXPECT_EQ(p[256].x, x0 + 256 * kW);
}

TEST_F(ScreenView, TheCursorIsKeptOffSecondBytes)
{
    g_editor.view.cursorColumn = 11;  // 漢's second byte
    SettleCursor();
    EXPECT_EQ(g_editor.view.cursorColumn, 10);
    EXPECT_EQ(g_editor.view.cursorX, g_editor.charPositions[10].x);

    // Line 2 ends in a lone lead byte at 3: position 4 counts as its second.
    g_editor.view.cursorRow = 2;
    g_editor.view.cursorColumn = 4;
    EnterLine();
    EXPECT_EQ(g_editor.view.cursorColumn, 3);
}

TEST_F(ScreenView, TheStatusStripShowsThePositionAndModes)
{
    const testhooks::WindowImage frame = testhooks::GrabWindowImage(g_editor.windows.frame, false);
    const RECTL strip = g_editor.view.statusRect;
    ASSERT_GT(strip.yTop, strip.yBottom);
    int ink = 0;
    for (int y = frame.height - strip.yTop; y < frame.height - strip.yBottom; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            ink += (frame.At(x, y) & 0xFFFFFF) != (frame.At(0, y) & 0xFFFFFF);
        }
    }
    EXPECT_GT(ink, 0) << "text in the status strip";
    EXPECT_EQ(StatusPositionText(false, CurrentLineIndex() + 1, g_editor.text.lines->count.load(),
                                 CursorBytePosition() + 1),
              " \x8D\x73    1/   4  \x8C\x85   1");
}

TEST_F(ScreenView, LineNumbersFillTheirColumnAndTheTextMovesRight)
{
    g_editor.flags.showLineNumbers = true;
    WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
    Settle();
    EXPECT_EQ(g_editor.view.lineNumberWidth, 5 * kW + 1);
    const RECTL column = g_editor.view.lineNumberRect;
    const testhooks::WindowImage frame = testhooks::GrabWindowImage(g_editor.windows.frame, false);
    // "   1" and the separator on the first row of the column.
    const int top = frame.height - column.yTop;
    int ink = 0;
    for (int y = top; y < top + kH; ++y) {
        for (int x = column.xLeft; x < column.xRight; ++x) {
            ink += (frame.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    }
    EXPECT_GT(ink, 0);
    SWP client{};
    WinQueryWindowPos(g_editor.windows.client, &client);
    EXPECT_EQ(client.x, 5 * kW + 1) << "the client starts right of the numbers";
}

TEST_F(ScreenView, AMarkedBlockIsDrawnInReverse)
{
    g_editor.view.cursorColumn = 2;
    StartMark();
    g_editor.view.cursorRow = 1;
    g_editor.view.cursorColumn = 2;
    EnterLine();
    PaintMarkRows(0, 1);
    // Row 0 from column 2 to its end and row 1 up to column 2 stand in
    // black cells: most of their pixels are black, elsewhere most are white.
    const auto mostlyBlack = [&](int row, int first, int count) {
        return InkInCells(row, first, count, 0x000000) * 2 > count * kW * kH;
    };
    EXPECT_FALSE(mostlyBlack(0, 0, 2)) << "before the start";
    EXPECT_TRUE(mostlyBlack(0, 2, 4));
    EXPECT_TRUE(mostlyBlack(1, 0, 2));
    EXPECT_FALSE(mostlyBlack(1, 2, 2)) << "from the end on";
}

TEST_F(ScreenView, TheInputMethodsUnconfirmedTextIsDrawnAtTheCursor)
{
    ToggleInlineConversion();
    ASSERT_TRUE(g_editor.flags.inlineConversion);
    g_editor.view.cursorColumn = 3;
    SettleCursor();
    testhooks::InjectPreedit(g_editor.windows.edit, "\u304B\u306A", 1);  // かな
    Settle();
    EXPECT_EQ(std::string(g_editor.editWindow.inlineBuffer), "\x82\xA9\x82\xC8");
    EXPECT_GT(InkInCells(0, 3, 4, 0x00FFFF), 0) << "black on cyan at the cursor";
    EXPECT_EQ(InkInCells(0, 0, 3, 0x00FFFF), 0);
    testhooks::InjectPreedit(g_editor.windows.edit, "", -1);
    Settle();
    EXPECT_EQ(InkInCells(0, 3, 4, 0x00FFFF), 0) << "the line is drawn again when it ends";
}

}  // namespace
