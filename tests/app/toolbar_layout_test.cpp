// The toolbar row in the editor's frame: shown by its switch directly under
// the menu bar (in the menu bar's place while that is hidden), as wide as
// the menu bar, taking its height from the text and the vertical scroll bar,
// and hidden again when the switch goes off.
#include <filesystem>

#include "running_editor.h"
#include "platform/testing/test_hooks_graphics.h"

namespace {

// Window positions count y upward from the parent's bottom edge, so y + cy is a window's top. A
// failed query is recorded without stopping the test, and the zeroed SWP comes back.
SWP PositionOf(HWND hwnd)
{
    SWP swp{};
    EXPECT_TRUE(WinQueryWindowPos(hwnd, &swp));
    return swp;
}

class ToolbarLayout : public RunningEditor {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the toolbar
    // handle without checking it again.
    void SetUp() override
    {
        RunningEditor::SetUp();
        UseFixedCells();
        ASSERT_TRUE(StartOnFile("a.txt", "one\r\ntwo\r\n"));
        ASSERT_NE(g_editor.windows.toolbarMenu, NULLHANDLE);
    }

    // Writes both switches on each call, so a layout does not depend on what start-up or an
    // earlier step left. The flags are set before WM_UPDATEFRAME asks the frame to lay out its
    // controls again, and positions are read after Settle.
    void Relayout(bool toolbarShown, bool menuBarShown)
    {
        g_editor.flags.toolbarShown = toolbarShown;
        g_editor.flags.menuBarShown = menuBarShown;
        WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
        Settle();
    }

    static HWND Frame() { return g_editor.windows.frame; }
    static HWND Control(ULONG id) { return WinWindowFromID(Frame(), id); }
};

TEST_F(ToolbarLayout, RowSitsUnderTheMenuBarAndTakesItsHeightFromTheText)
{
    Relayout(false, true);
    ASSERT_FALSE(WinIsWindowVisible(g_editor.windows.toolbarMenu));
    const SWP menu = PositionOf(Control(FID_MENU));
    const SWP editBefore = PositionOf(g_editor.windows.edit);
    const SWP clientBefore = PositionOf(Control(FID_CLIENT));
    const SWP vertBefore = PositionOf(Control(FID_VERTSCROLL));

    Relayout(true, true);
    ASSERT_TRUE(WinIsWindowVisible(g_editor.windows.toolbarMenu));
    const SWP row = PositionOf(g_editor.windows.toolbarMenu);
    // The picture is for a person to look at: the test checks that it could be saved, not what it
    // shows.
    const std::filesystem::path picture = std::filesystem::path(TESSERA_TEST_OUTPUT) / "toolbar_shown.png";
    std::filesystem::create_directories(picture.parent_path());
    EXPECT_TRUE(testhooks::SaveWindowPicture(Frame(), picture.c_str()));

    EXPECT_GT(row.cy, 0);
    // The row's top edge is the menu bar's bottom edge: a row at y 460 that is 24 high needs a
    // menu bar at y 484.
    EXPECT_EQ(row.y + row.cy, menu.y) << "directly under the menu bar";
    EXPECT_EQ(row.x, menu.x);
    EXPECT_EQ(row.cx, menu.cx);
    const SWP client = PositionOf(Control(FID_CLIENT));
    const SWP vert = PositionOf(Control(FID_VERTSCROLL));
    // With that row, a text area 484 high at y 0 shrinks to 460 and keeps its y, so its top meets
    // the row's bottom.
    EXPECT_EQ(client.cy, clientBefore.cy - row.cy);
    EXPECT_EQ(client.y, clientBefore.y) << "the text loses the row's height at its top";
    EXPECT_EQ(client.y + client.cy, row.y);
    EXPECT_EQ(vert.cy, vertBefore.cy - row.cy);
    EXPECT_EQ(PositionOf(g_editor.windows.edit).cy, editBefore.cy - row.cy);

    Relayout(false, true);
    EXPECT_FALSE(WinIsWindowVisible(g_editor.windows.toolbarMenu)) << "hidden again with its switch";
    // Back to the heights measured before the row was shown, so switching it on and off leaves no
    // lasting loss.
    EXPECT_EQ(PositionOf(Control(FID_CLIENT)).cy, clientBefore.cy);
    EXPECT_EQ(PositionOf(g_editor.windows.edit).cy, editBefore.cy);
}

TEST_F(ToolbarLayout, RowTakesTheHiddenMenuBarsPlace)
{
    Relayout(false, false);
    const SWP clientBefore = PositionOf(Control(FID_CLIENT));
    RECTL frame{};
    WinQueryWindowRect(Frame(), &frame);
    // The frame's own rectangle starts at 0, so its yTop is its height and compares directly with
    // a child's y + cy. The checks below build on this baseline, hence the ASSERT.
    ASSERT_EQ(clientBefore.y + clientBefore.cy, frame.yTop) << "the text reaches the top without a menu bar";

    Relayout(true, false);
    EXPECT_FALSE(WinIsWindowVisible(Control(FID_MENU)));
    ASSERT_TRUE(WinIsWindowVisible(g_editor.windows.toolbarMenu));
    const SWP row = PositionOf(g_editor.windows.toolbarMenu);
    EXPECT_EQ(row.y + row.cy, frame.yTop) << "at the top of the frame";
    EXPECT_EQ(PositionOf(Control(FID_CLIENT)).cy, clientBefore.cy - row.cy);
    EXPECT_EQ(PositionOf(Control(FID_CLIENT)).y + PositionOf(Control(FID_CLIENT)).cy, row.y);
}

}  // namespace
