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
#include <vector>

#include "core/editor_state.h"
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/file_loading.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/painting.h"
#include "view/view_geometry.h"
#include "view/inline_conversion.h"
#include "editing/marking.h"
#include "platform/testing/test_hooks_input.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/testing/test_hooks_menus.h"
#include "app/main_menu.h"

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

    // The pixels of cell (column, row), as InkInCells reads them.
    std::vector<std::uint32_t> CellPixels(int row, int column)
    {
        const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
        std::vector<std::uint32_t> pixels;
        const int top = (row + 1) * kH - kAscent;
        for (int y = top; y < top + kH; ++y) {
            for (int x = column * kW; x < (column + 1) * kW; ++x) {
                pixels.push_back(image.At(x, y) & 0xFFFFFF);
            }
        }
        return pixels;
    }

    // Pixels of the cells that `wanted` takes (0xRRGGBB).
    template <typename Predicate>
    int PixelsInCells(int row, int first, int count, Predicate wanted)
    {
        const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
        int taken = 0;
        const int top = (row + 1) * kH - kAscent;
        for (int y = top; y < top + kH; ++y) {
            for (int x = first * kW; x < (first + count) * kW; ++x) {
                taken += wanted(image.At(x, y) & 0xFFFFFF);
            }
        }
        return taken;
    }

    // Red text on white, smoothed edges included, has full red.
    int RedInCells(int row, int first, int count)
    {
        return PixelsInCells(row, first, count, [](std::uint32_t p) {
            return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        });
    }
    int DarkInCells(int row, int first, int count)
    {
        return PixelsInCells(row, first, count, [](std::uint32_t p) { return (p >> 16) < 0x80; });
    }

    // Whether most pixels of the cells are black: the mark's reverse colours.
    bool MostlyBlack(int row, int first, int count)
    {
        return InkInCells(row, first, count, 0x000000) * 2 > count * kW * kH;
    }

    void Stroke(const std::string& keys)
    {
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, "", false}));
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, "", true}));
        Settle();
    }

    // A press in cell (column, row), a drag to (toColumn, toRow), a release.
    void Drag(int column, int row, int toColumn, int toRow)
    {
        const auto x = [](int c) { return static_cast<LONG>(c * kW + kW / 2); };
        const auto y = [](int r) { return g_editor.view.editRect.yTop - r * kH - kH / 2; };
        const HWND edit = g_editor.windows.edit;
        testhooks::InjectMouse(edit, testhooks::MouseAction::Press, 1, x(column), y(row));
        testhooks::InjectMouse(edit, testhooks::MouseAction::Move, 1, x(toColumn), y(toRow));
        testhooks::InjectMouse(edit, testhooks::MouseAction::Release, 1, x(toColumn), y(toRow));
        Settle();
    }

    // The status strip's pixels as they stand.
    std::vector<std::uint32_t> StatusPixels()
    {
        const testhooks::WindowImage frame = testhooks::GrabWindowImage(g_editor.windows.frame, false);
        const RECTL strip = g_editor.view.statusRect;
        std::vector<std::uint32_t> pixels;
        for (int y = frame.height - strip.yTop; y < frame.height - strip.yBottom; ++y) {
            for (int x = strip.xLeft; x < strip.xRight; ++x) {
                pixels.push_back(frame.At(x, y) & 0xFFFFFF);
            }
        }
        return pixels;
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

// The mark shows the same whichever way it was made: a drag highlights the
// cursor line's part as Shift and the arrows do, and the unmarked rest of
// the cursor line stays in the current-line colour, line-end mark included.
TEST_F(ScreenView, TheCursorLinesPartOfTheMarkIsHighlightedAfterADragAndAfterShiftKeys)
{
    Drag(2, 0, 2, 1);
    EXPECT_TRUE(g_editor.flags.markActive);
    EXPECT_EQ(CurrentLineIndex(), 1);
    EXPECT_TRUE(MostlyBlack(0, 2, 4)) << "the start line from column 2";
    EXPECT_TRUE(MostlyBlack(1, 0, 2)) << "the cursor line up to the cursor";
    EXPECT_FALSE(MostlyBlack(1, 2, 2));
    ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.editWindow.popupMenu, 2501));
    Settle();

    PlaceCursor(0, 0);
    Stroke("Shift+Right");
    Stroke("Shift+Right");
    ASSERT_TRUE(g_editor.flags.markActive);
    EXPECT_TRUE(MostlyBlack(0, 0, 2));
    EXPECT_GT(RedInCells(0, 4, 2), 0) << "\"a;\" after the mark is red";
    EXPECT_EQ(DarkInCells(0, 4, 2), 0) << "and not black";
    EXPECT_GT(RedInCells(0, 14, 1), 0) << "as is the line-end mark";
}

// A line the mark leaves is drawn plainly again, also when the mark now
// ends at its start: a drag from a keyboard mark back above its anchor.
TEST_F(ScreenView, ALineTheMarkNoLongerCoversLosesItsHighlight)
{
    PlaceCursor(1, 0);
    Stroke("Shift+Down");
    ASSERT_TRUE(MostlyBlack(1, 0, 4)) << "the anchor's line is marked";
    Drag(5, 0, 2, 0);
    ASSERT_EQ(CurrentLineIndex(), 0);
    EXPECT_TRUE(MostlyBlack(0, 2, 4));
    EXPECT_FALSE(MostlyBlack(1, 0, 4)) << "the mark ends at the anchor's line start now";
}

// The block popup opens with 取り消し under the pointer, so a click where
// the drag ended cancels the mark, and the status shows it at once: the
// strip stands as a fresh drawing of the state shows it.
TEST_F(ScreenView, AClickWhereTheDragEndedCancelsTheMarkFromTheBlockPopup)
{
    Drag(1, 0, 4, 0);
    ASSERT_TRUE(g_editor.flags.markActive);
    ASSERT_TRUE(testhooks::MenuIsShowing(g_editor.editWindow.popupMenu, 2450));
    testhooks::ClickAtPointer();
    Settle();
    ASSERT_FALSE(g_editor.flags.markActive);
    const std::vector<std::uint32_t> shown = StatusPixels();
    DrawStatusLine();
    EXPECT_EQ(shown, StatusPixels());
}

// A lone lead byte at a line's end is a substitute in its one cell, and the
// line-end mark follows in the next, as on a row below the text.
TEST_F(ScreenView, ALoneLeadByteAtTheLineEndKeepsTheLineEndMarkAfterIt)
{
    ASSERT_EQ(EntryText(2), "abc\x88");
    EXPECT_GT(InkInCells(2, 3, 1), 0) << "the substitute";
    EXPECT_EQ(CellPixels(2, 4), CellPixels(4, 0)) << "the line-end mark";
    PlaceCursor(2, 0);
    EXPECT_GT(RedInCells(2, 3, 1), 0);
    EXPECT_GT(RedInCells(2, 4, 1), 0) << "the mark also follows on the current line";
}

// The colour items repaint every row in the new colours, not only the
// cursor line.
TEST_F(ScreenView, TheColourItemsRepaintEveryRow)
{
    const auto blue = [](std::uint32_t p) { return (p & 0xFF) > 0xC0 && (p >> 16) < 0x80; };
    const auto yellow = [](std::uint32_t p) { return p == 0xFFFF00; };
    ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.mainMenu, 3120));  // blue text
    Settle();
    for (const int row : {1, 2, 3}) {
        EXPECT_GT(PixelsInCells(row, 0, 3, blue), 0) << "row " << row;
    }
    ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.mainMenu, 3210));  // yellow background
    Settle();
    for (const int row : {1, 2, 3, 6}) {
        EXPECT_GT(PixelsInCells(row, 0, 3, yellow), kW * kH) << "row " << row;
    }
    for (const USHORT defaults : {3140, 3240}) {
        ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.mainMenu, defaults));
    }
    Settle();
}

// Scrolling by lines moves row 0's descenders into the band above it, which
// no row draws: the scroll and the full repaint leave it clear.
TEST_F(ScreenView, NoGlyphFragmentsStayAboveTheFirstRowAfterScrollingByLines)
{
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += "gjpqy|,;_ " + std::to_string(i) + "\r\n";
    }
    ASSERT_TRUE(OpenFileByName(WriteFile("descenders.txt", text).c_str()));
    WaitForIndexer();
    Settle();
    const int band = kH - kAscent;
    const auto bandInk = [&] {
        const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
        int ink = 0;
        for (int y = 0; y < band; ++y) {
            for (int x = 0; x < image.width; ++x) {
                ink += (image.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
            }
        }
        return ink;
    };
    ASSERT_EQ(bandInk(), 0);
    PlaceCursor(g_editor.view.visibleRows, 0);
    Stroke("Down");
    Stroke("Down");
    ASSERT_EQ(g_editor.view.topLine, 2) << "the view scrolled by lines";
    EXPECT_EQ(bandInk(), 0) << "after the Down key";
    testhooks::ClickScrollBar(g_editor.windows.vertScroll, testhooks::ScrollBarPart::LineDown);
    Settle();
    ASSERT_EQ(g_editor.view.topLine, 3);
    EXPECT_EQ(bandInk(), 0) << "after the scroll bar's arrow";
    RepaintView();
    EXPECT_EQ(bandInk(), 0) << "after a full repaint";
}

}  // namespace
