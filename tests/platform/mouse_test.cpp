// Mouse messages: a click is a press and release without a drag, a drag
// gives motion start and end instead; positions are the window's own with
// y upwards; the capture and the pointer shape.
#include <gtest/gtest.h>

#include "input_frame_fixture.h"
#include "platform/mouse.h"
#include "platform/testing/test_hooks_input.h"

namespace {

using testhooks::InjectMouse;
using testhooks::MouseAction;

// The tests inject mouse events into a window, let DispatchPending deliver what they queue, and
// then read the log. MouseMessages gives the order of the mouse messages alone, while PointOf
// reads the position out of a single one.
class MouseTest : public InputFrameTest {
protected:
    static std::vector<ULONG> MouseMessages()
    {
        std::vector<ULONG> seen;
        for (const Received& r : Log()) {
            // The mouse messages lie in two separate ranges of numbers, presses and moves in one,
            // clicks and motion start and end in the other. Everything else in the log is left
            // out, so the tests can compare whole sequences.
            if ((r.msg >= WM_MOUSEMOVE && r.msg <= WM_BUTTON2DBLCLK) ||
                (r.msg >= WM_BUTTON1CLICK && r.msg <= WM_BUTTON2CLICK)) {
                seen.push_back(r.msg);
            }
        }
        return seen;
    }

    static POINTL PointOf(MPARAM mp1)
    {
        // Each half is cast to a signed SHORT before it widens to LONG. Without that a position of
        // -5 would come back as 65531.
        return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    }
};

TEST_F(MouseTest, ClickIsAPressAndReleaseThatStaysPut)
{
    struct Case {
        const char* name;
        LONG releaseX;  // pressed at x = 50
        std::vector<ULONG> expected;
    };
    // Moving by 2 still counts as a click, although the move is reported; moving by 40 is a drag.
    // Its motion start then comes before the first move, and motion end takes the place of the
    // click after the button goes up.
    const std::vector<Case> cases = {
        {"still", 50, {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK}},
        {"a jitter", 52, {WM_BUTTON1DOWN, WM_MOUSEMOVE, WM_BUTTON1UP, WM_BUTTON1CLICK}},
        {"a drag", 90,
         {WM_BUTTON1DOWN, WM_BUTTON1MOTIONSTART, WM_MOUSEMOVE, WM_BUTTON1UP, WM_BUTTON1MOTIONEND}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all the cases, so it has to be empty before each sequence.
        Log().clear();
        InjectMouse(client_, MouseAction::Press, 1, 50, 60);
        if (c.releaseX != 50) {
            InjectMouse(client_, MouseAction::Move, 1, c.releaseX, 60);
        }
        InjectMouse(client_, MouseAction::Release, 1, c.releaseX, 60);
        DispatchPending();
        EXPECT_EQ(MouseMessages(), c.expected);
    }
}

TEST_F(MouseTest, DragReportsEveryMoveAndEndsOnce)
{
    InjectMouse(client_, MouseAction::Press, 1, 10, 10);
    // The three moves are all queued before any is dispatched, so this also shows that waiting
    // moves are not merged into one.
    for (LONG x : {40, 70, 100}) {
        InjectMouse(client_, MouseAction::Move, 1, x, 10);
    }
    InjectMouse(client_, MouseAction::Release, 1, 100, 10);
    DispatchPending();
    const std::vector<ULONG> expected = {WM_BUTTON1DOWN, WM_BUTTON1MOTIONSTART, WM_MOUSEMOVE,
                                         WM_MOUSEMOVE,   WM_MOUSEMOVE,          WM_BUTTON1UP,
                                         WM_BUTTON1MOTIONEND};
    EXPECT_EQ(MouseMessages(), expected);
    const auto moves = Only({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(PointOf(moves.back().mp1).x, 100);
    const auto start = Only({WM_BUTTON1MOTIONSTART});
    ASSERT_EQ(start.size(), 1u);
    // The drag is only recognised at the first move, to x = 40, but motion start must carry the
    // place of the press, x = 10.
    EXPECT_EQ(PointOf(start[0].mp1).x, 10) << "the drag began where the button went down";
    EXPECT_EQ(PointOf(start[0].mp1).y, 10);
}

TEST_F(MouseTest, RightClickAndDoubleClick)
{
    InjectMouse(client_, MouseAction::Press, 2, 30, 30);
    InjectMouse(client_, MouseAction::Release, 2, 30, 30);
    DispatchPending();
    EXPECT_EQ(MouseMessages(), (std::vector<ULONG>{WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2CLICK}));

    // Qt's order for a double click: press, release, double click, release.
    Log().clear();
    InjectMouse(client_, MouseAction::Press, 1, 30, 30);
    InjectMouse(client_, MouseAction::Release, 1, 30, 30);
    // The double click stands in for the second press, so no second WM_BUTTON1DOWN is expected.
    // The release after it gives WM_BUTTON1UP and a click of its own.
    InjectMouse(client_, MouseAction::DoubleClick, 1, 30, 30);
    InjectMouse(client_, MouseAction::Release, 1, 30, 30);
    DispatchPending();
    const std::vector<ULONG> expected = {WM_BUTTON1DOWN,   WM_BUTTON1UP, WM_BUTTON1CLICK,
                                         WM_BUTTON1DBLCLK, WM_BUTTON1UP, WM_BUTTON1CLICK};
    EXPECT_EQ(MouseMessages(), expected) << "the second click of a double click is a click too";
}

TEST_F(MouseTest, PositionsCountUpwardsFromTheBottomRow)
{
    RECTL rect{};
    ASSERT_TRUE(WinQueryWindowRect(client_, &rect));
    const POINTL origin = DesktopOrigin(client_);
    // These are the bottom row, a row in between and the top row. yTop itself is one past the last
    // row, hence the minus one.
    for (LONG y : {LONG{0}, rect.yTop / 3, rect.yTop - 1}) {
        SCOPED_TRACE(y);
        Log().clear();
        InjectMouse(client_, MouseAction::Move, 0, 7, y);
        DispatchPending();
        const auto moves = Only({WM_MOUSEMOVE});
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(PointOf(moves[0].mp1).x, 7);
        EXPECT_EQ(PointOf(moves[0].mp1).y, y);
        POINTL pointer{};
        ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &pointer));
        // Window and desktop both count upwards, so the desktop position is simply the window's
        // origin plus the position inside it, without any flipping.
        EXPECT_EQ(pointer.x, origin.x + 7);
        EXPECT_EQ(pointer.y, origin.y + y);
    }
}

TEST_F(MouseTest, CaptureIsHeldUntilReleasedAndPositionsGoNegativeOutside)
{
    // With the capture set the window also hears moves outside itself. Left of and below its
    // origin the coordinates become negative, and they have to survive the packing into mp1.
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, client_));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), client_);
    InjectMouse(client_, MouseAction::Move, 0, -5, -3);
    DispatchPending();
    const auto moves = Only({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(PointOf(moves[0].mp1).x, -5);
    EXPECT_EQ(PointOf(moves[0].mp1).y, -3);
    // The capture is given back with a null handle, which also keeps it from outlasting the test.
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, NULLHANDLE));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(MouseTest, TextPointerShowsOnlyOverTheWindowThatAskedForIt)
{
    // The window chooses its pointer while it handles WM_MOUSEMOVE and returns 1 without calling
    // the default procedure; all other messages still go there.
    handler_ = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_MOUSEMOVE) {
            WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
            return 1;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    InjectMouse(client_, MouseAction::Move, 0, 20, 20);
    // The handler runs only when the queued move is dispatched, so the shape cannot be checked
    // before this.
    DispatchPending();
    EXPECT_EQ(testhooks::PointerShape(client_), SPTR_TEXT);
    EXPECT_EQ(testhooks::PointerShape(frame_), SPTR_ARROW);
    // This call comes from outside the handler, and the client's shape follows it at once without
    // another mouse move.
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE)));
    EXPECT_EQ(testhooks::PointerShape(client_), SPTR_ARROW);
}

}  // namespace
