// Menus from templates: the menu bar as the frame's FID_MENU with its texts
// as held and as shown, choices queued to the owner as WM_COMMAND, disabled
// items that a click cannot choose, WM_INITMENU before a menu drops down
// (never from inside Qt), and popups that go once they close.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "input_frame_fixture.h"
#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/testing/test_hooks_menus.h"

namespace {

constexpr ULONG kBar = 100;
constexpr ULONG kPopup = 200;

// The last field is the depth: an item belongs to the nearest item above it that is one level
// higher. So 22 sits in the submenu of 21, which sits in that of 20, and only 10 and 20 are on the
// bar. A tilde marks the mnemonic, and a tab separates the shortcut text.
const MenuItemTemplate kBarItems[] = {
    {10, "~File", 0},
        {11, "~New\tCtrl+N", 1},
        {0, nullptr, 1},
        {12, "Fish & ~Chips", 1},
    {20, "編集(~E)", 0},
        {21, "Deeper", 1},
            {22, "削除\tShift+Delete", 2},
        {23, "Last", 1},
};

const MenuItemTemplate kPopupItems[] = {
    {51, "One", 0},
    {52, "Two", 0},
};

// The kind decides what loading does: an action bar becomes the menu of a frame that has none yet,
// while a popup waits for WinPopupMenu.
const MenuTemplate kTemplates[] = {
    {kBar, MenuKind::ActionBar, kBarItems, std::size(kBarItems)},
    {kPopup, MenuKind::Popup, kPopupItems, std::size(kPopupItems)},
};

class MenuTest : public InputFrameTest {
protected:
    void SetUp() override
    {
        // Menus are loaded by id, so the templates have to be registered before WinLoadMenu asks
        // for one.
        PlatformRegisterMenuTemplates(kTemplates, std::size(kTemplates));
        InputFrameTest::SetUp();
        bar_ = WinLoadMenu(frame_, 0, kBar);
        ASSERT_NE(bar_, NULLHANDLE);
        // Messages caused by loading the bar are run and dropped, so that each test starts with an
        // empty log.
        DispatchPending();
        Log().clear();
    }

    // Returns the text in the bytes the menu holds, CP932 with the tilde still in it, unlike the
    // label from ShownMenuLabel. The zeroed buffer reads as an empty text if nothing is written to
    // it.
    static std::string HeldText(HWND menu, USHORT id)
    {
        char text[64] = {};
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
        return text;
    }

    // Each entry is the item id from the low half of mp1 together with the whole mp2, whose low
    // half names the source of the command.
    static std::vector<std::pair<USHORT, MPARAM>> Commands()
    {
        std::vector<std::pair<USHORT, MPARAM>> seen;
        for (const Received& r : Only({WM_COMMAND})) {
            seen.emplace_back(SHORT1FROMMP(r.mp1), r.mp2);
        }
        return seen;
    }

    static std::vector<USHORT> InitMenus()
    {
        std::vector<USHORT> seen;
        for (const Received& r : Only({WM_INITMENU})) {
            seen.push_back(SHORT1FROMMP(r.mp1));
        }
        return seen;
    }

    HWND bar_ = NULLHANDLE;
};

TEST_F(MenuTest, TheBarIsTheFramesMenuWithItsTextsAsHeldAndShown)
{
    EXPECT_EQ(WinWindowFromID(frame_, FID_MENU), bar_);
    EXPECT_EQ(WinSendMsg(bar_, MM_QUERYITEMCOUNT, 0, 0), 2u);
    EXPECT_EQ(HeldText(bar_, 20), "\x95\xD2\x8F\x57(~E)") << "CP932, the mnemonic mark kept";
    EXPECT_EQ(HeldText(bar_, 22), "\x8D\xED\x8F\x9C\tShift+Delete");
    // For display the tilde becomes Qt's ampersand, and an ampersand that was already in the text
    // is doubled so that Qt shows it as a character: "Fish & ~Chips" turns into "Fish && &Chips".
    // The text after a tab is kept.
    const struct {
        USHORT id;
        const char* label;
    } shown[] = {
        {10, "&File"}, {11, "&New\tCtrl+N"}, {12, "Fish && &Chips"}, {20, "編集(&E)"},
        {22, "削除\tShift+Delete"},
    };
    for (const auto& item : shown) {
        EXPECT_EQ(testhooks::ShownMenuLabel(bar_, item.id), item.label) << item.id;
    }
    EXPECT_TRUE(WinSendMsg(bar_, MM_SETITEMTEXT, MPFROMSHORT(22), MPFROMP("~Gone")));
    EXPECT_EQ(HeldText(bar_, 22), "~Gone");
    EXPECT_EQ(testhooks::ShownMenuLabel(bar_, 22), "&Gone");
    EXPECT_FALSE(WinSendMsg(bar_, MM_SETITEMTEXT, MPFROMSHORT(99), MPFROMP("x"))) << "no such item";
}

TEST_F(MenuTest, TheBarTakesItsHeightAtTheTopOfTheFrame)
{
    SWP bar{};
    SWP client{};
    RECTL frame{};
    WinQueryWindowPos(bar_, &bar);
    WinQueryWindowPos(client_, &client);
    WinQueryWindowRect(frame_, &frame);
    ASSERT_GT(bar.cy, 0);
    // y counts upwards from the bottom, so y plus the height is the top edge. In a frame 300 high
    // a bar of 20 would start at 280, and the client would have to end at 280 as well.
    EXPECT_EQ(bar.y + bar.cy, frame.yTop);
    EXPECT_EQ(client.y + client.cy, bar.y) << "the client ends below the bar";
}

TEST_F(MenuTest, AClickedItemIsQueuedToTheOwnerAsAMenuCommand)
{
    ASSERT_TRUE(testhooks::ClickMenuItem(bar_, 11));
    EXPECT_TRUE(Commands().empty()) << "posted, not sent from inside Qt";
    DispatchPending();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, 11);
    EXPECT_EQ(SHORT1FROMMP(Commands()[0].second), CMDSRC_MENU);

    Log().clear();
    ASSERT_TRUE(testhooks::ClickMenuItem(bar_, 22)) << "two submenus down";
    DispatchPending();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, 22);
    EXPECT_FALSE(testhooks::ClickMenuItem(bar_, 99));
}

TEST_F(MenuTest, ADisabledItemCannotBeChosenUntilItIsEnabledAgain)
{
    // The second half asks for submenus to be searched too. Item 22 lies two levels down, so the
    // same request with FALSE does not find it and changes nothing.
    const MPARAM deep = MPFROM2SHORT(22, TRUE);
    EXPECT_FALSE(WinSendMsg(bar_, MM_SETITEMATTR, MPFROM2SHORT(22, FALSE),
                            MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)))
        << "without submenus the item is not found";
    // mp2 holds a mask and then the values for the bits in it. The same mask with 0 clears the bit
    // further down, and attributes outside the mask are not addressed.
    ASSERT_TRUE(WinSendMsg(bar_, MM_SETITEMATTR, deep, MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
    EXPECT_EQ(WinSendMsg(bar_, MM_QUERYITEMATTR, deep, MPFROMSHORT(MIA_DISABLED)), MIA_DISABLED);
    // The click itself is reported as delivered although the item is disabled; what matters is
    // that no command follows.
    ASSERT_TRUE(testhooks::ClickMenuItem(bar_, 22));
    DispatchPending();
    EXPECT_TRUE(Commands().empty());

    WinSendMsg(bar_, MM_SETITEMATTR, deep, MPFROM2SHORT(MIA_DISABLED, 0));
    EXPECT_EQ(WinSendMsg(bar_, MM_QUERYITEMATTR, deep, MPFROMSHORT(MIA_DISABLED)), 0u);
    ASSERT_TRUE(testhooks::ClickMenuItem(bar_, 22));
    DispatchPending();
    EXPECT_EQ(Commands().size(), 1u);

    WinSendMsg(bar_, MM_SETITEMATTR, MPFROM2SHORT(23, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    // The full mask asks for all attributes at once, so this also shows that checking the item set
    // no other bit.
    EXPECT_EQ(WinSendMsg(bar_, MM_QUERYITEMATTR, MPFROM2SHORT(23, TRUE), MPFROMSHORT(0xFFFF)), MIA_CHECKED);
}

TEST_F(MenuTest, SelectingATopItemDropsItDownAfterTheOwnerHeardInitMenu)
{
    ASSERT_TRUE(WinSendMsg(bar_, MM_SELECTITEM, MPFROM2SHORT(20, FALSE), 0));
    EXPECT_TRUE(testhooks::MenuIsShowing(bar_, 20));
    EXPECT_TRUE(InitMenus().empty()) << "queued, not sent from inside Qt";
    // The menu is already showing at this point, and the owner hears WM_INITMENU only when the
    // queue runs. It carries the id of the top item, 20.
    DispatchPending();
    EXPECT_EQ(InitMenus(), std::vector<USHORT>{20});
    EXPECT_FALSE(WinSendMsg(bar_, MM_SELECTITEM, MPFROM2SHORT(99, FALSE), 0));
}

TEST_F(MenuTest, APopupShowsOnItsItemAnsweringTheOwnerAndGoesWhenItCloses)
{
    const HWND popup = WinLoadMenu(HWND_DESKTOP, 0, kPopup);
    ASSERT_NE(popup, NULLHANDLE);
    EXPECT_NE(popup, WinWindowFromID(frame_, FID_MENU));
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, frame_, popup, 150, 150, 52, PU_POSITIONONITEM | PU_KEYBOARD));
    // Unlike the bar, a popup announces itself before WinPopupMenu returns, so the queue need not
    // run first. The id is that of the menu, 200, because there is no top item to name.
    EXPECT_EQ(InitMenus(), std::vector<USHORT>{kPopup}) << "sent before it shows";
    EXPECT_TRUE(testhooks::MenuIsShowing(popup, kPopup));
    ASSERT_TRUE(testhooks::ClickMenuItem(popup, 52));
    DispatchPending();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, 52);
    // The handle dies with the popup once the choice has closed it, so an owner has to load the
    // menu again for each showing.
    EXPECT_FALSE(WinIsWindow(hab_, popup)) << "a popup lives only while shown";
}

TEST_F(MenuTest, AnActionBarLoadedAgainForTheSameFrameIsAPopup)
{
    const HWND again = WinLoadMenu(frame_, 0, kBar);
    ASSERT_NE(again, NULLHANDLE);
    // The frame already has a bar, so the second load must not replace it. It gives a separate
    // handle that can be popped up, which the bar's own handle cannot.
    EXPECT_EQ(WinWindowFromID(frame_, FID_MENU), bar_);
    EXPECT_TRUE(WinPopupMenu(HWND_DESKTOP, frame_, again, 10, 10, 20, PU_POSITIONONITEM));
    EXPECT_FALSE(WinPopupMenu(HWND_DESKTOP, frame_, bar_, 10, 10, 20, 0)) << "the bar is no popup";
    EXPECT_EQ(WinLoadMenu(frame_, 0, 999), NULLHANDLE);
}

}  // namespace
