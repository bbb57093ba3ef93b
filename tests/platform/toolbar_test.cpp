// The toolbar menu: a hidden child of its frame until a frame layout places
// it, its height answered to WM_ADJUSTWINDOWPOS, buttons that send their
// ids as menu commands without taking the keyboard, and the background
// colour the program gives it.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "input_frame_fixture.h"
#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/presentation_params.h"
#include "platform/testing/test_hooks_menus.h"

namespace {

// Loads a toolbar menu into a frame and lets a subclassed frame procedure give it a place in the
// layout. Place writes g_slot and sends WM_UPDATEFRAME; while the frame lays itself out,
// ToolbarFrameProc reads g_slot to count the toolbar and to add its SWP. The tests then read back
// visibility, position, button rectangles, pixels and logged messages. The slot and the saved
// procedure are globals because a window procedure gets no pointer to the fixture, so SetUp has to
// reset the slot for each test.
constexpr ULONG kToolbar = 300;
constexpr ULONG kPopup = 301;
constexpr MenuItemTemplate kButtons[] = {{301, "", 0}, {302, "", 0}, {303, "", 0}};
constexpr MenuItemTemplate kPopupItems[] = {{311, "One", 0}};
constexpr MenuTemplate kTemplates[] = {
    {kToolbar, MenuKind::Toolbar, kButtons, std::size(kButtons)},
    {kPopup, MenuKind::Popup, kPopupItems, std::size(kPopupItems)},
};

// Where the frame subclass puts the toolbar; cy 0 leaves it no room, and
// `placed` false leaves it out of the layout.
struct ToolbarSlot {
    // Read for both layout messages, so that the control count and the entries written agree.
    bool placed = false;
    SWP swp{};
};
ToolbarSlot g_slot;
// What WinSubclassWindow returned in SetUp. Both layout answers build on its result, and other
// messages go straight through to it.
PFNWP g_standardFrameProc = nullptr;

MRESULT ToolbarFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_QUERYFRAMECTLCOUNT:
        // The frame's SWP array is sized from this count, so the extra entry has to be announced
        // here before WM_FORMATFRAME writes it.
        return g_standardFrameProc(hwnd, msg, mp1, mp2) + (g_slot.placed ? 1 : 0);
    case WM_FORMATFRAME: {
        auto count = static_cast<ULONG>(g_standardFrameProc(hwnd, msg, mp1, mp2));
        if (g_slot.placed) {
            // The standard procedure fills its own entries first and returns how many. With 3 of
            // them the toolbar goes to index 3 and the answer becomes 4.
            static_cast<SWP*>(PVOIDFROMMP(mp1))[count++] = g_slot.swp;
        }
        return count;
    }
    default:
        return g_standardFrameProc(hwnd, msg, mp1, mp2);
    }
}

class ToolbarTest : public InputFrameTest {
protected:
    void SetUp() override
    {
        // Before WinLoadMenu, which finds the toolbar by its template id.
        PlatformRegisterMenuTemplates(kTemplates, std::size(kTemplates));
        InputFrameTest::SetUp();
        // The slot outlives a test; a leftover one would make the next frame lay out a window
        // handle that is already gone.
        g_slot = ToolbarSlot{};
        toolbar_ = WinLoadMenu(frame_, 0, kToolbar);
        ASSERT_NE(toolbar_, NULLHANDLE);
        g_standardFrameProc = WinSubclassWindow(frame_, ToolbarFrameProc);
        DispatchPending();
        Log().clear();
    }

    // The toolbar's answer for `width`: its height, or -1 when it gave none.
    LONG HeightFor(HWND menu, LONG width)
    {
        SWP swp{};
        swp.cx = width;
        // Stays -1 if the menu claims to have answered but sets no height, so that case reads as
        // no answer too.
        swp.cy = -1;
        return WinSendMsg(menu, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0) ? swp.cy : -1;
    }

    void Place(LONG x, LONG y, LONG cx, LONG cy)
    {
        g_slot.placed = true;
        // SWP lists the height before the width and y before x, hence the turned order of the
        // arguments.
        g_slot.swp = SWP{SWP_SIZE | SWP_MOVE | SWP_SHOW, cy, cx, y, x, NULLHANDLE, toolbar_, 0, 0};
        WinSendMsg(frame_, WM_UPDATEFRAME, 0, 0);
    }

    HWND toolbar_ = NULLHANDLE;
};

TEST_F(ToolbarTest, AnswersTheHeightItsButtonsNeedWhateverTheWidth)
{
    EXPECT_EQ(WinWindowFromID(frame_, kToolbar), toolbar_) << "a child of the frame with the template id";
    EXPECT_FALSE(WinIsWindowVisible(toolbar_)) << "hidden until a layout places it";
    const LONG height = HeightFor(toolbar_, 400);
    ASSERT_GT(height, 0);
    EXPECT_EQ(HeightFor(toolbar_, 120), height);

    Place(0, 100, 400, height);
    const std::vector<RECTL> buttons = testhooks::ToolbarButtonRects(toolbar_);
    ASSERT_EQ(buttons.size(), std::size(kButtons));
    for (const RECTL& button : buttons) {
        // Window coordinates start at the bottom left, so a button's top is its larger y.
        EXPECT_GE(button.yBottom, 0);
        EXPECT_LE(button.yTop, height) << "the answered height holds the whole button";
        EXPECT_LT(button.yBottom, button.yTop);
    }
    // The buttons keep to the left and are not stretched over the 400 units; the colour test
    // relies on this free space.
    EXPECT_LT(buttons.back().xRight, 400);

    const HWND popup = WinLoadMenu(frame_, 0, kPopup);
    EXPECT_EQ(HeightFor(popup, 400), -1) << "only a toolbar answers";
    WinDestroyWindow(popup);
}

TEST_F(ToolbarTest, LayoutShowsItInItsRectangleAndHidesItWithoutRoom)
{
    const LONG height = HeightFor(toolbar_, 300);
    Place(10, 200, 300, height);
    ASSERT_TRUE(WinIsWindowVisible(toolbar_));
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(toolbar_, &swp));
    EXPECT_EQ(swp.x, 10);
    EXPECT_EQ(swp.y, 200);
    EXPECT_EQ(swp.cx, 300);
    EXPECT_EQ(swp.cy, height);

    Place(10, 200, 300, 0);
    EXPECT_FALSE(WinIsWindowVisible(toolbar_)) << "cy 0";
    Place(0, 150, 250, height);
    EXPECT_TRUE(WinIsWindowVisible(toolbar_)) << "room again";
    // The slot still has its full height, so only the flag can be what hides the toolbar now.
    g_slot.swp.fl = SWP_SIZE | SWP_MOVE | SWP_HIDE;
    WinSendMsg(frame_, WM_UPDATEFRAME, 0, 0);
    EXPECT_FALSE(WinIsWindowVisible(toolbar_)) << "SWP_HIDE";
}

TEST_F(ToolbarTest, ButtonSendsItsIdAsAMenuCommandAndLeavesTheFocusAlone)
{
    const LONG height = HeightFor(toolbar_, 300);
    Place(0, 200, 300, height);
    // The client must own the keyboard before the click, and the log is cleared after that, so a
    // focus message found later comes from the click.
    WinSetFocus(HWND_DESKTOP, client_);
    DispatchPending();
    Log().clear();

    // Index 1 is the button with id 302; the click goes to the middle of its rectangle.
    const RECTL second = testhooks::ToolbarButtonRects(toolbar_).at(1);
    testhooks::ClickWindow(toolbar_, 1, (second.xLeft + second.xRight) / 2, (second.yBottom + second.yTop) / 2);
    EXPECT_TRUE(Only({WM_COMMAND}).empty()) << "queued, not sent from inside Qt";
    DispatchPending();
    const std::vector<Received> commands = Only({WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 302);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_MENU);
    // A false second parameter means the window is losing the focus. No focus message at all
    // passes as well.
    for (const Received& focus : Only({WM_SETFOCUS})) {
        EXPECT_NE(SHORT1FROMMP(focus.mp2), FALSE) << "the client lost the keyboard to the button";
    }
}

TEST_F(ToolbarTest, BackgroundColourShowsBesideTheButtons)
{
    Place(0, 200, 300, HeightFor(toolbar_, 300));
    const ULONG rgb = 0x204080;
    EXPECT_TRUE(WinSetPresParam(toolbar_, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb));
    // x 290 of 300 lies to the right of the last button. The pixel comes back with an opaque alpha
    // byte, so 0x204080 reads as 0xFF204080.
    EXPECT_EQ(testhooks::ShownPixel(toolbar_, 290, 2), 0xFF204080u);

    const LONG index = -20;  // SYSCLR_WINDOW
    // The index has to take over from the RGB value set just before.
    EXPECT_TRUE(WinSetPresParam(toolbar_, PP_BACKGROUNDCOLORINDEX, sizeof index, &index));
    EXPECT_NE(testhooks::ShownPixel(toolbar_, 290, 2), 0xFF204080u);

    EXPECT_FALSE(WinSetPresParam(toolbar_, PP_BACKGROUNDCOLOR, 2, &rgb)) << "a value of the wrong size";
    EXPECT_FALSE(WinSetPresParam(toolbar_, 99, sizeof rgb, &rgb));
    EXPECT_FALSE(WinSetPresParam(NULLHANDLE, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb));
}

}  // namespace
