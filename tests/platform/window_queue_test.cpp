// The window layer's message machinery, driven under the offscreen platform:
// procedures run only from sending and dispatching, posting works from any
// thread, painting is synthesised only when nothing else waits, WM_QUIT ends
// the loop, and destruction reaches a parent before its children.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win.h"
#include "window_system_fixture.h"

namespace {

// Registers a window class whose procedure logs what it receives, then creates, sends to, posts
// to, subclasses and destroys windows of that class and compares the log with the expected order.
// The fixture brings up the window system and the queue first, registers the class with the
// resulting handle and empties the log. Since the log also records creation messages, tests that
// count entries clear it again after making their windows. Posted messages show up there only once
// a test fetches and dispatches them.
struct Seen {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
};

// One log for the whole run, without a lock, so window procedures must not write to it from two
// threads at once.
std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Log().push_back({hwnd, msg, mp1});
    // Returns a computed value instead of the default, so that a sender can tell the result came
    // from here: 21 gives 42. The message is logged either way.
    if (msg == WM_USER + 1) {
        return mp1 * 2;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The window word must hold the old procedure before any message arrives here; without it this
    // would call through a null pointer.
    auto previous = reinterpret_cast<PFNWP>(WinQueryWindowULong(hwnd, QWL_USER));
    if (msg == WM_USER + 1) {
        // Adds one before the doubling in RecordingProc, so the result shows that both ran and in
        // which order: (10 + 1) * 2 is 22, the other way round would be 21.
        return previous(hwnd, msg, mp1 + 1, mp2);
    }
    return previous(hwnd, msg, mp1, mp2);
}

class WindowQueueTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, "Recorder", RecordingProc, 0, 0));
        Log().clear();
    }

    // The parent also serves as the owner.
    HWND MakeWindow(HWND parent, ULONG id)
    {
        // Hidden, so that Qt sends no resize or show events of its own.
        return WinCreateWindow(parent, "Recorder", "", 0, 0, 0, 100, 50, parent, HWND_TOP,
                               id, nullptr, nullptr);
    }

    // Drains the queue without blocking, dispatching what it finds.
    void DispatchPending()
    {
        QMSG qmsg{};
        while (WinPeekMsg(hab_, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab_, &qmsg);
        }
    }
};

TEST_F(WindowQueueTest, CreationSendsCreateAndTheWindowIsFoundById)
{
    const HWND top = MakeWindow(HWND_DESKTOP, 7);
    const HWND child = MakeWindow(top, 2);
    ASSERT_NE(child, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(top, 2), child);
    EXPECT_EQ(WinQueryWindow(child, QW_PARENT), top);
    // More messages may follow, but the second entry belongs to the child, so creating the top
    // window sent it just one.
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0].msg, WM_CREATE);
    EXPECT_EQ(Log()[0].hwnd, top);
    EXPECT_EQ(Log()[1].hwnd, child);
    // The parent is valid here, so the unknown class name is what makes the creation fail.
    EXPECT_EQ(WinCreateWindow(top, "NoSuchClass", "", 0, 0, 0, 1, 1, top, HWND_TOP, 3, nullptr,
                              nullptr),
              NULLHANDLE);
}

TEST_F(WindowQueueTest, PostedMessagesWaitForDispatchAndSentOnesRunAtOnce)
{
    const HWND hwnd = MakeWindow(HWND_DESKTOP, 1);
    Log().clear();
    WinPostMsg(hwnd, WM_USER + 2, 5, 0);
    EXPECT_TRUE(Log().empty()) << "a post must not run the procedure";
    EXPECT_EQ(WinSendMsg(hwnd, WM_USER + 1, 21, 0), 42u);
    // Only the sent message has run, although the post was made first.
    ASSERT_EQ(Log().size(), 1u);
    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_USER + 2u);
    EXPECT_EQ(qmsg.mp1, 5u);
    WinDispatchMsg(hab_, &qmsg);
    EXPECT_EQ(Log().back().msg, WM_USER + 2u);
}

TEST_F(WindowQueueTest, QuitPostedToAnyWindowEndsTheLoop)
{
    const HWND hwnd = MakeWindow(HWND_DESKTOP, 1);
    WinPostMsg(hwnd, WM_USER + 3, 0, 0);
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    QMSG qmsg{};
    EXPECT_TRUE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_FALSE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    // WinGetMsg returns FALSE for WM_QUIT but still fills in the message.
    EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(WindowQueueTest, AnotherThreadPostsAndSendsThroughTheWindowThread)
{
    const HWND hwnd = MakeWindow(HWND_DESKTOP, 1);
    MRESULT sentResult = 0;
    std::thread worker([&] {
        sentResult = WinSendMsg(hwnd, WM_USER + 1, 50, 0);
        WinPostMsg(hwnd, WM_USER + 4, 9, 0);
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
    });
    QMSG qmsg{};
    std::vector<ULONG> dispatched;
    // WinGetMsg blocks in Qt's loop; the worker's calls must wake it.
    while (WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0)) {
        dispatched.push_back(qmsg.msg);
        WinDispatchMsg(hab_, &qmsg);
    }
    // Joined only after the loop: the worker's WinSendMsg waits until this thread handles the
    // message, so an earlier join would leave both waiting. The join also makes sentResult
    // readable here without further locking.
    worker.join();
    EXPECT_EQ(sentResult, 100u);
    bool sawPost = false;
    // Looks for the post among the dispatched messages, as others may have come through the loop
    // too.
    for (ULONG msg : dispatched) {
        sawPost = sawPost || msg == WM_USER + 4;
    }
    EXPECT_TRUE(sawPost);
}

TEST_F(WindowQueueTest, PaintIsSynthesisedOnlyWhenNothingElseIsQueued)
{
    const HWND hwnd = MakeWindow(HWND_DESKTOP, 1);
    // Clears out what creation left behind, so that the first message fetched below is the posted
    // one.
    DispatchPending();
    // Invalidated before the post, yet the post has to come out first.
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinPostMsg(hwnd, WM_USER + 5, 0, 0);
    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_USER + 5u);
    ASSERT_TRUE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_PAINT);
    EXPECT_EQ(qmsg.hwnd, hwnd);
    WinDispatchMsg(hab_, &qmsg);  // the default procedure validates
    // A window that still had an invalid area would be offered another WM_PAINT. The filter lets
    // only that message through, and PM_NOREMOVE just looks.
    EXPECT_FALSE(WinPeekMsg(hab_, &qmsg, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WindowQueueTest, SubclassKeepsThePreviousProcedureInTheWindowWord)
{
    const HWND hwnd = MakeWindow(HWND_DESKTOP, 1);
    const PFNWP previous = WinSubclassWindow(hwnd, SubclassProc);
    ASSERT_EQ(previous, RecordingProc);
    // Done before the next send, because SubclassProc reads the old procedure from this word.
    ASSERT_TRUE(WinSetWindowULong(hwnd, QWL_USER, reinterpret_cast<std::uintptr_t>(previous)));
    EXPECT_EQ(WinSendMsg(hwnd, WM_USER + 1, 10, 0), 22u);
}

TEST_F(WindowQueueTest, DestroyReachesTheParentBeforeItsChildren)
{
    const HWND top = MakeWindow(HWND_DESKTOP, 1);
    const HWND child = MakeWindow(top, 2);
    Log().clear();
    ASSERT_TRUE(WinDestroyWindow(top));
    // Exactly one message for each window.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].hwnd, top);
    EXPECT_EQ(Log()[0].msg, WM_DESTROY);
    EXPECT_EQ(Log()[1].hwnd, child);
    EXPECT_FALSE(WinIsWindow(hab_, top));
    EXPECT_FALSE(WinIsWindow(hab_, child));
    // A live window would answer 2, so 0 shows that the procedure was not reached.
    EXPECT_EQ(WinSendMsg(child, WM_USER + 1, 1, 0), 0u);
}

TEST_F(WindowQueueTest, WindowTextIsKeptAsTheExactBytes)
{
    const HWND hwnd = MakeWindow(HWND_DESKTOP, 1);
    // 0x96 cannot start a UTF-8 sequence, so a round trip through a UTF-8 conversion would not
    // give these bytes back.
    const char title[] = "Tessera - \x96\xB3\x91\xE8";
    ASSERT_TRUE(WinSetWindowText(hwnd, title));
    char buffer[64] = {};
    // The returned length leaves out the terminating NUL, which sizeof counts.
    EXPECT_EQ(WinQueryWindowText(hwnd, sizeof buffer, buffer), LONG(sizeof title - 1));
    EXPECT_STREQ(buffer, title);
}

}  // namespace
