// Message boxes through the real windows: every box, also one the desktop
// owns, stands over the editor's frame rather than at the screen's centre,
// and the windows behind it are painted before it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "running_editor.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_dialogs.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/indexer.h"

namespace {

class MessageBoxPlacement : public RunningEditor {
protected:
    // The last box really shown: over the frame, with nothing left unpainted.
    void ExpectShownOverThePaintedFrame()
    {
        ASSERT_FALSE(testhooks::MessageBoxCalls().empty());
        const testhooks::MessageBoxCall& box = testhooks::MessageBoxCalls().back();
        ASSERT_GE(box.windowsAwaitingPaint, 0) << "the box was shown";
        EXPECT_EQ(box.windowsAwaitingPaint, 0) << "every window was painted before the box";
        SWP frame{};
        ASSERT_TRUE(WinQueryWindowPos(g_editor.windows.frame, &frame));
        const LONG x = (box.shownAt.xLeft + box.shownAt.xRight) / 2;
        const LONG y = (box.shownAt.yBottom + box.shownAt.yTop) / 2;
        EXPECT_TRUE(x >= frame.x && x < frame.x + frame.cx && y >= frame.y && y < frame.y + frame.cy)
            << "box centre (" << x << ", " << y << "), frame at (" << frame.x << ", " << frame.y << ") "
            << frame.cx << "x" << frame.cy;
    }
};

TEST_F(MessageBoxPlacement, BoxesStandOverTheFrameItsWindowsPainted)
{
    ASSERT_TRUE(StartOnFile("a.txt", "a\r\n"));
    // Away from the screen's centre, where a box without a place would go.
    WinSetWindowPos(g_editor.windows.frame, HWND_TOP, 0, 0, 360, 240, SWP_MOVE | SWP_SIZE);
    Settle();
    WriteFile("b.txt", "b\r\n");
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the load warning of a cut line",
         [&] {
             ASSERT_TRUE(OpenFileByName(WriteFile("long.txt", std::string(300, 'x') + "\r\n").c_str()));
             WaitForIndexer();
             Settle();
         }},
        {"the overwrite question",
         [&] {
             testhooks::ScriptFileDialogs(true);
             testhooks::QueueFileDialogAnswer({DID_OK, (scratch_ / "b.txt").string()});
             EXPECT_FALSE(SaveFileAs());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = testhooks::MessageBoxCalls().size();
        testhooks::QueueMessageBoxAnswer(testhooks::kAnswerWithEsc);
        c.act();
        ASSERT_EQ(testhooks::MessageBoxCalls().size(), before + 1);
        ExpectShownOverThePaintedFrame();
    }
}

// A file the start-up cannot open: the box comes while the frame has only
// just been shown, and it is drawn first.
TEST_F(MessageBoxPlacement, TheStartUpMessageComesOverThePaintedFrame)
{
    const std::filesystem::path directory = scratch_ / "a-directory";
    std::filesystem::create_directories(directory);
    testhooks::QueueMessageBoxAnswer(testhooks::kAnswerWithEsc);
    ASSERT_TRUE(Start({(scratch_ / "tqe").string(), directory.string()}));
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    ExpectShownOverThePaintedFrame();
}

}  // namespace
