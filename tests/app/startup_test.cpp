// The editor's start-up through the real code under the offscreen platform:
// the windows it makes, the title, the start-position message, and an
// orderly end of the loop and shut-down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "running_editor.h"
#include "core/directories.h"
#include "core/editor_state.h"
#include "app/startup.h"
#include "core/user_messages.h"
#include "app/window_procs.h"
#include "platform/platform_main.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/line_index.h"

namespace {

// "Tessera - 無題" in CP932.
const std::string kUntitledTitle = "Tessera - \x96\xB3\x91\xE8";

class StartUp : public RunningEditor {
protected:
    std::string FrameTitle()
    {
        char title[256] = {};
        WinQueryWindowText(g_editor.windows.frame, sizeof title, title);
        return title;
    }

    bool PositionMessageQueued(QMSG* found)
    {
        return WinPeekMsg(g_editor.windows.hab, found, g_editor.windows.edit, UM_GOTOPOSITION,
                          UM_GOTOPOSITION, PM_NOREMOVE);
    }

};

TEST_F(StartUp, WithoutAFileShowsAnUntitledFrameWithItsWindows)
{
    ASSERT_TRUE(Start("/opt/tessera/tqe"));
    const WindowHandles& w = g_editor.windows;
    EXPECT_EQ(FrameTitle(), kUntitledTitle);
    EXPECT_TRUE(WinIsWindowVisible(w.frame));
    EXPECT_EQ(WinWindowFromID(w.frame, FID_CLIENT), w.client);
    EXPECT_EQ(WinWindowFromID(w.client, kEditWindowId), w.edit);
    EXPECT_NE(w.vertScroll, NULLHANDLE);
    EXPECT_NE(w.horzScroll, NULLHANDLE);
    EXPECT_NE(WinQueryWindowULong(w.frame, QWL_USER), 0u) << "the standard frame procedure is kept";
    EXPECT_EQ(g_editor.paths.programDirectory, "/opt/tessera/");
    ASSERT_NE(g_editor.text.lines, nullptr);
    EXPECT_EQ(g_editor.text.lines->count, 0);
    EXPECT_EQ(g_editor.text.lines->capacity, 1000);
    EXPECT_STREQ(g_editor.versionText, "TQE Version  1.16 ");
    QMSG qmsg{};
    EXPECT_FALSE(PositionMessageQueued(&qmsg));
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(StartUp, FrameFollowsTheShownPositionAndTheClientFillsIt)
{
    ASSERT_TRUE(Start("/opt/tessera/tqe"));
    Settle();
    SWP frame{};
    RECTL client{};
    RECTL edit{};
    ASSERT_TRUE(WinQueryWindowPos(g_editor.windows.frame, &frame));
    ASSERT_TRUE(WinQueryWindowRect(g_editor.windows.client, &client));
    ASSERT_TRUE(WinQueryWindowRect(g_editor.windows.edit, &edit));
    EXPECT_EQ(frame.cx, 500);
    EXPECT_EQ(frame.cy, 500);
    EXPECT_GT(client.xRight, 400);
    EXPECT_LT(client.xRight, 500) << "the vertical scroll bar takes its share";
    EXPECT_EQ(edit.xRight, client.xRight);
    EXPECT_EQ(edit.yTop, client.yTop);
}

TEST_F(StartUp, StartPositionZeroZeroPostsNothing)
{
    ASSERT_TRUE(Start({"/opt/tessera/tqe", "missing.c", "0:0"}));
    QMSG qmsg{};
    EXPECT_FALSE(PositionMessageQueued(&qmsg));
}

TEST_F(StartUp, StartPositionZeroFivePostsTheMove)
{
    ASSERT_TRUE(Start({"/opt/tessera/tqe", "missing.c", "0:5"}));
    QMSG qmsg{};
    ASSERT_TRUE(PositionMessageQueued(&qmsg));
    EXPECT_EQ(qmsg.mp1, 0u);
    EXPECT_EQ(qmsg.mp2, 5u);
}

TEST_F(StartUp, ClosingTheFrameEndsTheLoopAndShutDownTakesEverythingDown)
{
    ASSERT_TRUE(Start("/opt/tessera/tqe"));
    const HWND frame = g_editor.windows.frame;
    const HWND edit = g_editor.windows.edit;
    CloseAndShutDown();
    EXPECT_FALSE(WinIsWindow(g_editor.windows.hab, frame));
    EXPECT_FALSE(WinIsWindow(g_editor.windows.hab, edit));
    EXPECT_EQ(g_editor.text.lines, nullptr) << "the edit window released the text store";
    // The exit-list routine finds nothing left to do.
    ExitCleanup(0);
}

// A process that ends with exit() while the editor is up (a library's own
// exit, or a test program's end) runs the exit list from the atexit hook,
// after Qt's statics made later than the hook are gone; it still ends with
// its own code.  The second start makes those statics after the hook.
TEST_F(StartUp, AnExitWhileTheEditorIsUpEndsWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start("/opt/tessera/tqe");
            ShutDownEditor();
            Start("/opt/tessera/tqe");
            Settle();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
