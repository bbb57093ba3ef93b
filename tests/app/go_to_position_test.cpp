// Position requests (from the command line or another copy) that arrive
// before the indexer has reached their line.
#include <gtest/gtest.h>

#include <string>

#include "running_editor.h"
#include "core/editor_state.h"
#include "core/user_messages.h"
#include "platform/win.h"
#include "store/indexer.h"

namespace {

class GoToPosition : public RunningEditor {
protected:
    int QueuedPositionRequests()
    {
        int count = 0;
        QMSG qmsg{};
        while (WinPeekMsg(g_editor.windows.hab, &qmsg, g_editor.windows.edit, UM_GOTOPOSITION,
                          UM_GOTOPOSITION, PM_REMOVE)) {
            ++count;
        }
        return count;
    }

    std::int32_t CursorLine() const { return g_editor.view.topLine + g_editor.view.cursorRow; }
};

std::string NumberedLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

TEST_F(GoToPosition, AFloodForALineNotYetIndexedKeepsOnlyTheNewestAndIsNotPostedAgain)
{
    ASSERT_TRUE(StartOnFile("short.txt", NumberedLines(10)));
    // Lines 20 and up have not arrived yet as far as the window knows.
    g_editor.text.indexingActive = true;
    for (int i = 0; i < 100; ++i) {
        WinPostMsg(g_editor.windows.edit, UM_GOTOPOSITION, MPFROMLONG(20 + i), MPFROMLONG(3));
    }
    for (int i = 0; i < 100; ++i) {
        QMSG qmsg{};
        ASSERT_TRUE(WinPeekMsg(g_editor.windows.hab, &qmsg, g_editor.windows.edit, UM_GOTOPOSITION,
                               UM_GOTOPOSITION, PM_REMOVE));
        WinDispatchMsg(g_editor.windows.hab, &qmsg);
    }
    EXPECT_EQ(QueuedPositionRequests(), 0) << "a request waits in the window, not in the queue";
    EXPECT_TRUE(g_editor.editWindow.positionPending);
    EXPECT_EQ(g_editor.editWindow.pendingLine, 119);
    g_editor.text.indexingActive = false;
    // Indexing done with a text shorter than the request: nothing moves.
    WinSendMsg(g_editor.windows.edit, UM_INDEXDONE, 0, 0);
    EXPECT_FALSE(g_editor.editWindow.positionPending);
    EXPECT_EQ(CursorLine(), 0);
}

TEST_F(GoToPosition, ARequestMadeWhileTheFileIsStillIndexedIsTakenWhenIndexingIsDone)
{
    const std::string file = WriteFile("long.txt", NumberedLines(400000));
    ASSERT_TRUE(Start({(scratch_ / "tqe").string(), file}));
    // Whether or not the indexer is still running, the newest request wins.
    WinPostMsg(g_editor.windows.edit, UM_GOTOPOSITION, MPFROMLONG(399990), MPFROMLONG(2));
    WinPostMsg(g_editor.windows.edit, UM_GOTOPOSITION, MPFROMLONG(399998), MPFROMLONG(4));
    WaitForIndexer();
    Settle();
    EXPECT_EQ(CursorLine(), 399998);
    EXPECT_EQ(g_editor.view.leftColumn + g_editor.view.cursorColumn, 4);
}

}  // namespace
