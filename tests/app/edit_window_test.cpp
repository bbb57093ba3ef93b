// The edit window's own rules, through the real windows and the layer's
// input translation: it keeps two rows at least, the first click after the
// focus came back only takes the focus, and a dropped file opens.
#include <gtest/gtest.h>

#include <string>

#include "running_editor.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_input.h"
#include "store/file_loading.h"
#include "store/indexer.h"
#include "store/line_index.h"

namespace {

constexpr int kW = RunningEditor::kCellWidth;
constexpr int kH = RunningEditor::kCellHeight;

class EditWindow : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        UseFixedCells();
        ASSERT_TRUE(StartOnFile("five.txt", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n"));
    }

    // A click in the middle of cell (column, row) of the edit window.
    void ClickCell(int column, int row)
    {
        const HWND edit = g_editor.windows.edit;
        const LONG x = column * kW + kW / 2;
        const LONG y = g_editor.view.editRect.yTop - row * kH - kH / 2;
        testhooks::InjectMouse(edit, testhooks::MouseAction::Press, 1, x, y);
        testhooks::InjectMouse(edit, testhooks::MouseAction::Release, 1, x, y);
        Settle();
    }
};

TEST_F(EditWindow, AWindowTooSmallForTwoRowsGrowsBack)
{
    WinSetWindowPos(g_editor.windows.frame, HWND_TOP, 0, 0, 300, 40, SWP_SIZE);
    Settle();
    EXPECT_GE(g_editor.view.visibleRows, 2);
    RECTL edit{};
    WinQueryWindowRect(g_editor.windows.edit, &edit);
    EXPECT_GE(edit.yTop, 3 * kH) << "two whole rows and the one below the last";
}

TEST_F(EditWindow, TheFirstClickAfterTheFocusCameBackDoesNotMoveTheCursor)
{
    ASSERT_EQ(g_editor.view.cursorRow, 0);
    WinSendMsg(g_editor.windows.edit, WM_SETFOCUS, 0, FALSE);  // the focus went elsewhere
    ClickCell(2, 3);
    EXPECT_EQ(g_editor.view.cursorRow, 0);
    EXPECT_EQ(g_editor.view.cursorColumn, 0);
    ClickCell(2, 3);
    EXPECT_EQ(g_editor.view.cursorRow, 3);
    EXPECT_EQ(g_editor.view.cursorColumn, 2);
    // Far below the text the cursor stops on the open line.
    ClickCell(1, 20);
    EXPECT_EQ(g_editor.view.topLine + g_editor.view.cursorRow, 5);
}

// The wheel over the text scrolls it, as the vertical bar's arrows do.
TEST_F(EditWindow, TheWheelOverTheTextScrollsIt)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    ASSERT_TRUE(OpenFileByName(WriteFile("long.txt", text).c_str()));
    WaitForIndexer();
    Settle();
    ASSERT_EQ(g_editor.view.topLine, 0);
    testhooks::TurnWheelOver(g_editor.windows.edit, -2);
    Settle();
    const std::int32_t down = g_editor.view.topLine;
    EXPECT_GT(down, 0);
    testhooks::TurnWheelOver(g_editor.windows.edit, 1);
    Settle();
    EXPECT_EQ(g_editor.view.topLine, down / 2) << "one notch back of two";
}

TEST_F(EditWindow, ADroppedFileIsOpened)
{
    const std::string dropped = WriteFile("dropped.c", "int main;\r\n");
    const testhooks::DropOutcome outcome =
        testhooks::InjectDrop(g_editor.windows.edit, {dropped}, 10, 10);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_TRUE(outcome.asCopy) << "a drop never moves the dragged file";
    Settle();
    WaitForIndexer();
    Settle();
    EXPECT_EQ(g_editor.paths.currentFileName, dropped);
    EXPECT_EQ(g_editor.text.lines->count.load(), 1);
    char title[512] = {};
    WinQueryWindowText(g_editor.windows.frame, sizeof title, title);
    EXPECT_NE(std::string(title).find("dropped.c"), std::string::npos);
}

}  // namespace
