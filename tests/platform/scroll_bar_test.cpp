// The frame's scroll bars: the user's clicks, drags and wheel turns reach
// the client as WM_VSCROLL / WM_HSCROLL without moving the bar; the bar moves
// only by SBM_* from the program, which never comes back as a user scroll;
// the thumb shows visible / total.
#include <gtest/gtest.h>

#include <algorithm>

#include "input_frame_fixture.h"
#include "platform/scroll_bar.h"
#include "platform/testing/test_hooks_input.h"

namespace {

using testhooks::ScrollBarPart;

// Fixture for one pattern: set a bar with SetBar, act on it through a testhooks call, run
// DispatchPending, then read Notifications. The windows vert_, horz_ and client_ and the log of
// received messages are not declared here; they come from InputFrameTest.
class ScrollBarTest : public InputFrameTest {
protected:
    // Sends the range and position first, then the thumb as a visible/total pair. The bar's page
    // step depends on both messages, so a test that changes one of them changes the thumb too.
    void SetBar(HWND bar, SHORT position, SHORT first, SHORT last, SHORT visible, SHORT total)
    {
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(position), MPFROM2SHORT(first, last));
        WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(visible, total), 0);
    }

    static SHORT Position(HWND bar) { return static_cast<SHORT>(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)); }

    // A decoded scroll message: mp1 holds the bar's window id in its low half, mp2 the position in
    // its low half and the command in its high half.
    struct Notification {
        ULONG msg;
        USHORT id;
        USHORT command;
        SHORT position;
    };

    // Reads both kinds of message, so a click that reports through the wrong bar's message shows
    // up as well. Reading does not empty the log; a test with several phases clears it in between.
    static std::vector<Notification> Notifications()
    {
        std::vector<Notification> seen;
        for (const Received& r : Only({WM_VSCROLL, WM_HSCROLL})) {
            seen.push_back({r.msg, SHORT1FROMMP(r.mp1), SHORT2FROMMP(r.mp2),
                            static_cast<SHORT>(SHORT1FROMMP(r.mp2))});
        }
        return seen;
    }
};

// With the bar at 100, one click gives two messages: SB_PAGEDOWN still carrying 100, then
// SB_ENDSCROLL. The position changes to 150 only when SBM_SETPOS is sent.
TEST_F(ScrollBarTest, UserPageDownReachesTheClientAndTheProgramsSetPosDoesNot)
{
    SetBar(vert_, 100, 1, 1000, 50, 1050);
    testhooks::ClickScrollBar(vert_, ScrollBarPart::PageDown);
    DispatchPending();
    const auto seen = Notifications();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, WM_VSCROLL);
    EXPECT_EQ(seen[0].id, FID_VERTSCROLL);
    EXPECT_EQ(seen[0].command, SB_PAGEDOWN);
    EXPECT_EQ(seen[0].position, 100);
    EXPECT_EQ(seen[1].command, SB_ENDSCROLL) << "the release ends the scroll";
    EXPECT_EQ(Position(vert_), 100) << "the bar waits for the program";

    // Without this the two messages of the click would still be there and the check for an empty
    // list below would fail.
    Log().clear();
    WinSendMsg(vert_, SBM_SETPOS, MPFROMSHORT(150), 0);
    DispatchPending();
    EXPECT_EQ(Position(vert_), 150);
    EXPECT_TRUE(Notifications().empty()) << "the program's own move is no user scroll";
}

// Clicks the four parts of each bar. The hook has one set of part names for both directions, so
// LineUp on the horizontal bar has to arrive as SB_LINELEFT and PageDown as SB_PAGERIGHT.
TEST_F(ScrollBarTest, EveryPartOfBothBarsNamesItsCommand)
{
    struct Case {
        bool vertical;
        ScrollBarPart part;
        USHORT command;
    };
    const Case cases[] = {
        {true, ScrollBarPart::LineUp, SB_LINEUP},     {true, ScrollBarPart::LineDown, SB_LINEDOWN},
        {true, ScrollBarPart::PageUp, SB_PAGEUP},     {true, ScrollBarPart::PageDown, SB_PAGEDOWN},
        {false, ScrollBarPart::LineUp, SB_LINELEFT},  {false, ScrollBarPart::LineDown, SB_LINERIGHT},
        {false, ScrollBarPart::PageUp, SB_PAGELEFT},  {false, ScrollBarPart::PageDown, SB_PAGERIGHT},
    };
    // Both bars start near the middle of their ranges, which leaves room to scroll in either
    // direction.
    SetBar(vert_, 500, 1, 1000, 100, 1100);
    SetBar(horz_, 16000, 1, 32766, 4088, 32766);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.command);
        Log().clear();
        const HWND bar = c.vertical ? vert_ : horz_;
        const SHORT before = Position(bar);
        testhooks::ClickScrollBar(bar, c.part);
        DispatchPending();
        const auto seen = Notifications();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].msg, c.vertical ? WM_VSCROLL : WM_HSCROLL);
        EXPECT_EQ(seen[0].id, c.vertical ? FID_VERTSCROLL : FID_HORZSCROLL);
        EXPECT_EQ(seen[0].command, c.command);
        EXPECT_EQ(seen[0].position, before);
        EXPECT_EQ(Position(bar), before);
    }
}

// A drag reports each move as SB_SLIDERTRACK, the release as SB_SLIDERPOSITION and then
// SB_ENDSCROLL. Unlike a click, it leaves the bar at the new position without a further
// SBM_SETPOS.
TEST_F(ScrollBarTest, DraggedSliderTracksThenReportsWhereItWasLetGo)
{
    SetBar(vert_, 1, 1, 1000, 100, 1100);
    testhooks::PressScrollBarSlider(vert_);
    testhooks::MoveScrollBarSlider(vert_, 300);
    // The program follows the slider, as the editor does while tracking.
    WinSendMsg(vert_, SBM_SETPOS, MPFROMSHORT(290), 0);
    // The program has just put the bar at 290, a little off the slider. The drag must go on
    // regardless, and this move must still report about 600.
    testhooks::MoveScrollBarSlider(vert_, 600);
    testhooks::ReleaseScrollBarSlider(vert_);
    DispatchPending();

    const auto seen = Notifications();
    ASSERT_EQ(seen.size(), 4u) << "two moves, the release, the end";
    EXPECT_EQ(seen[0].command, SB_SLIDERTRACK);
    EXPECT_NEAR(seen[0].position, 300, 10);
    EXPECT_EQ(seen[1].command, SB_SLIDERTRACK);
    EXPECT_NEAR(seen[1].position, 600, 10);
    EXPECT_EQ(seen[2].command, SB_SLIDERPOSITION);
    // The moves may miss their targets by up to 10 units, but the release has to repeat the last
    // tracked position exactly.
    EXPECT_EQ(seen[2].position, seen[1].position);
    EXPECT_EQ(seen[3].command, SB_ENDSCROLL);
    EXPECT_EQ(Position(vert_), seen[1].position) << "a dragged slider stays where it was let go";
}

TEST_F(ScrollBarTest, WheelStepsLinesWithoutMovingTheBar)
{
    SetBar(vert_, 400, 1, 1000, 100, 1100);
    testhooks::TurnWheelOver(vert_, 1);
    testhooks::TurnWheelOver(vert_, -1);
    DispatchPending();
    const auto seen = Notifications();
    std::vector<USHORT> commands;
    for (const Notification& n : seen) {
        commands.push_back(n.command);
    }
    // Each of the two turns needs at least one line step and one end, hence four. How many line
    // steps a turn makes is left open.
    ASSERT_GE(commands.size(), 4u);
    // The first SB_ENDSCROLL divides the two turns: line-ups stand before it, line-downs after it
    // up to the closing end.
    const auto firstEnd = std::find(commands.begin(), commands.end(), SB_ENDSCROLL);
    ASSERT_NE(firstEnd, commands.end());
    EXPECT_TRUE(std::all_of(commands.begin(), firstEnd, [](USHORT c) { return c == SB_LINEUP; }));
    EXPECT_TRUE(std::all_of(firstEnd + 1, commands.end() - 1, [](USHORT c) { return c == SB_LINEDOWN; }));
    EXPECT_EQ(commands.back(), SB_ENDSCROLL);
    EXPECT_EQ(Position(vert_), 400);
}

// The thumb takes page / (range + page) of the bar, which has to equal visible / total; so page =
// range * visible / (total - visible). For 0 to 300 with 1 of 4 that is 300 * 1 / 3 = 100. The
// horizontal case gives 32765 * 4088 / 28678 = 4670.59 and expects 4670, so the fraction is
// dropped.
TEST_F(ScrollBarTest, ThumbShowsVisibleOverTotal)
{
    struct Case {
        SHORT first, last, visible, total;
        int pageStep;
    };
    const Case cases[] = {
        {1, 901, 100, 1000, 100},     // range 900: 100 / (900 + 100)
        {0, 300, 1, 4, 100},          // a quarter of the bar
        {1, 32766, 4088, 32766, 4670},  // the editor's horizontal bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " of " << c.total);
        SetBar(vert_, c.first, c.first, c.last, c.visible, c.total);
        const auto view = testhooks::ViewOfScrollBar(vert_);
        EXPECT_EQ(view.minimum, c.first);
        EXPECT_EQ(view.maximum, c.last);
        EXPECT_EQ(view.pageStep, c.pageStep);
    }
}

// The thumb pair is sent before the range here, so the page step must be worked out again when the
// range arrives: 1800 * 100 / 900 = 200.
TEST_F(ScrollBarTest, ThumbFollowsALaterRangeAndFillsABarWithNothingToScroll)
{
    WinSendMsg(vert_, SBM_SETTHUMBSIZE, MPFROM2SHORT(100, 1000), 0);
    WinSendMsg(vert_, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 1800));
    EXPECT_EQ(testhooks::ViewOfScrollBar(vert_).pageStep, 200);

    // A text shorter than the window: range 1 to 0, everything visible.
    SetBar(vert_, 0, 1, 0, 19, 19);
    // With 19 of 19 visible, total - visible is 0 and the usual division has no result. The check
    // therefore asks only that the thumb fill practically the whole bar.
    const auto view = testhooks::ViewOfScrollBar(vert_);
    const double range = view.maximum - view.minimum;
    EXPECT_GT(view.pageStep / (range + view.pageStep), 0.999);
    // A last position below the first is raised to it: the range set as 1 to 0 reads back as 1 to
    // 1.
    EXPECT_EQ(WinSendMsg(vert_, SBM_QUERYRANGE, 0, 0), MPFROM2SHORT(1, 1));
}

// A wheel over the frame's other windows (the text) scrolls with its bars:
// the vertical one, the horizontal one with Shift.
TEST_F(ScrollBarTest, WheelOverTheClientScrollsWithTheFramesBars)
{
    SetBar(vert_, 400, 1, 1000, 100, 1100);
    SetBar(horz_, 0, 0, 255, 80, 256);
    const struct {
        bool shift;
        ULONG msg;
        USHORT bar;
    } cases[] = {{false, WM_VSCROLL, FID_VERTSCROLL}, {true, WM_HSCROLL, FID_HORZSCROLL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        Log().clear();
        testhooks::TurnWheelOver(client_, -1, c.shift);
        DispatchPending();
        const auto seen = Notifications();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front().msg, c.msg);
        EXPECT_EQ(seen.front().id, c.bar);
        // One constant serves both bars, because SB_LINERIGHT has the same value as SB_LINEDOWN.
        EXPECT_EQ(seen.front().command, SB_LINEDOWN);
        EXPECT_EQ(seen.back().command, SB_ENDSCROLL);
    }
}

}  // namespace
