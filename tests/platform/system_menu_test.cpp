// System menus of frames and dialogs: the commands they start with, the
// program editing them through MM_* messages, the user opening them, and a
// chosen command queued as WM_SYSCOMMAND and carried out by the default
// procedures (Close closes a frame through WM_CLOSE and cancels a dialog).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/system_menu.h"
#include "platform/testing/test_hooks_menus.h"
#include "platform/win.h"
#include "window_system_fixture.h"

namespace {

// The tests compare this list by order as well as by content, for frames and dialogs alike.
// SC_CLOSE sits at index 5, which is the position the first frame test expects MM_QUERYITEM to
// report for it.
constexpr USHORT kFullMenu[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
// An id outside the standard commands, so a WM_SYSCOMMAND carrying it can only come from the item
// a test inserted.
constexpr USHORT kCopyItem = 4001;

// One message as a window procedure received it. The parameters are kept raw, so a pointer inside
// them may be dead by the time a test looks; the tests read only command ids and sources from
// them.
struct Heard {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Filled in order of arrival by the recording procedures below. It is global because a window
// procedure gets no context argument, so each fixture clears it in SetUp to keep one test's
// messages out of the next.
std::vector<Heard> g_heard;
// The procedure the frame had before it was subclassed. RecordingFrameProc calls it unchecked, so
// it has to be set before the frame receives another message.
PFNWP g_standardFrameProc = nullptr;

// Returns copies in order of arrival, so the result is a snapshot that messages recorded later do
// not change.
std::vector<Heard> Only(ULONG msg)
{
    std::vector<Heard> picked;
    for (const Heard& heard : g_heard) {
        if (heard.msg == msg) {
            picked.push_back(heard);
        }
    }
    return picked;
}

// Answers WM_CLOSE itself instead of passing it on, so the default handling never acts on it and
// the test can go on examining the frame.
MRESULT RecordingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_heard.push_back({hwnd, msg, mp1, mp2});
    return msg == WM_CLOSE ? 0 : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Records WM_SYSCOMMAND only, yet passes every message on. Recording WM_CLOSE here too would spoil
// the test that expects exactly one, heard by the client.
MRESULT RecordingFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_SYSCOMMAND) {
        g_heard.push_back({hwnd, msg, mp1, mp2});
    }
    return g_standardFrameProc(hwnd, msg, mp1, mp2);
}

std::vector<USHORT> IdsOf(const std::vector<std::pair<USHORT, std::string>>& items)
{
    std::vector<USHORT> ids;
    for (const auto& item : items) {
        ids.push_back(item.first);
    }
    return ids;
}

// The submenu that holds the commands, as a program finds it.
HWND CommandsMenu(HWND window)
{
    // The window under FID_SYSMENU holds a single item, SC_SYSMENU, whose submenu carries the real
    // commands. Positions count within one menu, so insertions must go to this submenu and not to
    // the system menu window.
    MENUITEM opener{};
    if (!WinSendMsg(WinWindowFromID(window, FID_SYSMENU), MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, TRUE),
                    MPFROMP(&opener))) {
        return NULLHANDLE;
    }
    return opener.hwndSubMenu;
}

// Returns the position at which the item landed, narrowed to SHORT so that it compares directly
// with expected positions. The text must already be CP932; fields left zero mean no submenu and no
// attributes.
SHORT InsertText(HWND menu, SHORT position, USHORT id, const std::string& cp932Text)
{
    MENUITEM item{};
    item.iPosition = position;
    item.afStyle = MIS_TEXT;
    item.id = id;
    return static_cast<SHORT>(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(cp932Text.c_str())));
}

class FrameSystemMenu : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        g_heard.clear();
        ASSERT_TRUE(WinRegisterClass(hab_, "SysMenuClient", RecordingClientProc, 0, 0));
        // No minimize or maximize buttons are requested, but the tests still expect both commands
        // to be in the menu and enabled.
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_VERTSCROLL;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "SysMenuClient", "", 0, 0, 1, &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        // Subclassing comes after creation and before the first move and show, so
        // g_standardFrameProc is already set when those messages arrive.
        g_standardFrameProc = WinSubclassWindow(frame_, RecordingFrameProc);
        ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 100, 80, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW));
        DispatchPending();
        // Creating, sizing and showing the window also reach the client's recorder. They are
        // dropped here because the tests count messages exactly.
        g_heard.clear();
    }

    // Empties the queue without waiting for new input. The loop peeks again after each dispatch,
    // so messages posted by a handler on the way are handled too.
    void DispatchPending()
    {
        QMSG qmsg{};
        while (WinPeekMsg(hab_, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab_, &qmsg);
        }
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

TEST_F(FrameSystemMenu, StartsWithTheWindowCommandsInASubmenuOfItsOneItem)
{
    const HWND systemMenu = WinWindowFromID(frame_, FID_SYSMENU);
    ASSERT_NE(systemMenu, NULLHANDLE);
    EXPECT_EQ(WinSendMsg(systemMenu, MM_QUERYITEMCOUNT, 0, 0), 1u);
    MENUITEM opener{};
    // The TRUE in the second half of mp1 extends the search to submenus; FALSE limits it to the
    // menu addressed.
    ASSERT_TRUE(WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, TRUE), MPFROMP(&opener)));
    EXPECT_EQ(opener.id, SC_SYSMENU);
    EXPECT_EQ(opener.iPosition, 0);
    EXPECT_TRUE(opener.afStyle & MIS_SUBMENU);
    ASSERT_NE(opener.hwndSubMenu, NULLHANDLE);
    EXPECT_EQ(WinSendMsg(opener.hwndSubMenu, MM_QUERYITEMCOUNT, 0, 0), std::size(kFullMenu));

    EXPECT_EQ(IdsOf(testhooks::SystemMenuItems(frame_)), std::vector<USHORT>(std::begin(kFullMenu), std::end(kFullMenu)));
    for (const auto& [id, text] : testhooks::SystemMenuItems(frame_)) {
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(WinSendMsg(systemMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED)), 0u)
            << "a frame can do every command: " << id;
    }
    MENUITEM close{};
    ASSERT_TRUE(WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROMP(&close)));
    EXPECT_EQ(close.iPosition, 5) << "positions count within the item's own menu";
    EXPECT_EQ(close.hwndSubMenu, NULLHANDLE);
    EXPECT_FALSE(WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_CLOSE, FALSE), MPFROMP(&close)))
        << "without submenus only the opener is at the top";
}

TEST_F(FrameSystemMenu, ProgramDeletesAndInsertsItems)
{
    const HWND systemMenu = WinWindowFromID(frame_, FID_SYSMENU);
    EXPECT_EQ(WinSendMsg(systemMenu, MM_DELETEITEM, MPFROM2SHORT(SC_SIZE, FALSE), 0), 0u)
        << "not at the top, and submenus were not asked for";
    EXPECT_EQ(IdsOf(testhooks::SystemMenuItems(frame_)).size(), std::size(kFullMenu));
    // Sent to the system menu window with TRUE, so each deletion reaches into the submenu. Only
    // Move and Close remain, and the positions below build on that.
    for (USHORT id : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        WinSendMsg(systemMenu, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), 0);
    }
    EXPECT_EQ(IdsOf(testhooks::SystemMenuItems(frame_)), (std::vector<USHORT>{SC_MOVE, SC_CLOSE}));
    EXPECT_FALSE(WinSendMsg(systemMenu, MM_ISITEMVALID, MPFROM2SHORT(SC_SIZE, TRUE), 0));

    const HWND commands = CommandsMenu(frame_);
    const std::string copyText = cp932::FromUtf8("クリップボードへ転写");
    EXPECT_EQ(InsertText(commands, 0, kCopyItem, copyText), 0);
    // Starting from Copy, Move, Close, the end is position 3. The next insertion at 2 lands before
    // Close and pushes "Last" to 4, giving Copy, Move, Between, Close, Last.
    EXPECT_EQ(InsertText(commands, MIT_END, 77, "Last"), 3);
    EXPECT_EQ(InsertText(commands, 2, 78, "Between"), 2);
    EXPECT_EQ(IdsOf(testhooks::SystemMenuItems(frame_)), (std::vector<USHORT>{kCopyItem, SC_MOVE, 78, SC_CLOSE, 77}));
    char text[64] = {};
    // For this message the second half of mp1 is the size of the buffer, not the submenu flag the
    // other queries carry there.
    WinSendMsg(systemMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(kCopyItem, sizeof text), MPFROMP(text));
    EXPECT_EQ(std::string(text), copyText) << "the text is held as given";
    EXPECT_EQ(testhooks::SystemMenuItems(frame_).front().second, "クリップボードへ転写");
}

TEST_F(FrameSystemMenu, ChoiceIsQueuedAsASystemCommandAndCloseBecomesWmClose)
{
    // The check that no WM_CLOSE was heard has to precede DispatchPending; afterwards a command
    // run directly by the click would look the same as a queued one.
    ASSERT_TRUE(testhooks::ClickSystemMenuItem(frame_, SC_CLOSE));
    EXPECT_TRUE(Only(WM_CLOSE).empty()) << "nothing runs inside Qt's click";
    DispatchPending();
    const std::vector<Heard> commands = Only(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, frame_);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), SC_CLOSE);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_MENU);
    const std::vector<Heard> closes = Only(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u) << "the frame's default procedure closes it";
    EXPECT_EQ(closes[0].hwnd, client_) << "and the frame hands WM_CLOSE to its client";
    EXPECT_FALSE(testhooks::SystemMenuIsShowing(frame_)) << "the menu closed with the choice";
}

TEST_F(FrameSystemMenu, MinimizeMaximizeAndRestoreChangeTheFrame)
{
    struct Case {
        USHORT command;
        ULONG stateAfter;  // SWP_MINIMIZE, SWP_MAXIMIZE or 0
    };
    // Order matters, as each case starts from the state the previous one left. Restore is thereby
    // tried once from maximized and once from minimized.
    const Case cases[] = {{SC_MAXIMIZE, SWP_MAXIMIZE}, {SC_RESTORE, 0}, {SC_MINIMIZE, SWP_MINIMIZE}, {SC_RESTORE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(testhooks::ClickSystemMenuItem(frame_, c.command));
        DispatchPending();
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(frame_, &swp));
        // The mask drops unrelated position flags, so 0 means neither minimized nor maximized.
        EXPECT_EQ(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE), c.stateAfter);
    }
    EXPECT_TRUE(Only(WM_CLOSE).empty());
}

TEST_F(FrameSystemMenu, UserOpensItWithAltSpaceOrARightClickOnTheFrameItself)
{
    testhooks::PressSystemMenuKey(frame_);
    EXPECT_TRUE(testhooks::SystemMenuIsShowing(frame_)) << "Alt+Space";
    // Choosing an item also closes the menu opened by the key, so the click checks below start
    // with no menu showing.
    ASSERT_TRUE(testhooks::ClickSystemMenuItem(frame_, SC_MOVE));
    DispatchPending();
    ASSERT_EQ(Only(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Only(WM_SYSCOMMAND)[0].mp1), SC_MOVE) << "moving needs a window manager, and is harmless without";

    // The client keeps the lower half of the frame free of children.
    ASSERT_TRUE(WinSetWindowPos(client_, HWND_TOP, 0, 150, 300, 100, SWP_MOVE | SWP_SIZE));
    // The client now covers y from 150 to 250, so y 200 falls in its middle, while the next click
    // at y 40 falls outside it on the frame.
    testhooks::ClickWindow(frame_, 2, 20, 150 + 50);
    EXPECT_FALSE(testhooks::SystemMenuIsShowing(frame_)) << "a click on the client is the client's";
    testhooks::ClickWindow(frame_, 2, 20, 40);
    EXPECT_TRUE(testhooks::SystemMenuIsShowing(frame_)) << "a click on the frame's own area";
}

TEST_F(FrameSystemMenu, MenusGoWithTheirWindowsEvenWhileShown)
{
    static constexpr MenuItemTemplate kItems[] = {{31, "One", 0}, {32, "Two", 0}};
    static constexpr MenuTemplate kPopup[] = {{30, MenuKind::Popup, kItems, std::size(kItems)}};
    PlatformRegisterMenuTemplates(kPopup, std::size(kPopup));
    // Taken before the popup is loaded, so it includes the frame's own menus. Destroying the popup
    // must bring the count back to exactly this value.
    const int withFrame = testhooks::QtMenuCount();
    const HWND popup = WinLoadMenu(frame_, NULLHANDLE, 30);
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, frame_, popup, 20, 20, 31, PU_POSITIONONITEM));
    ASSERT_TRUE(testhooks::MenuIsShowing(popup, 30));
    WinDestroyWindow(popup);
    // Messages still queued are handled before counting, so cleanup that was posted has had its
    // turn.
    DispatchPending();
    EXPECT_EQ(testhooks::QtMenuCount(true), 0) << "a popup destroyed while shown leaves the screen";
    EXPECT_EQ(testhooks::QtMenuCount(), withFrame);

    testhooks::PressSystemMenuKey(frame_);
    ASSERT_TRUE(testhooks::SystemMenuIsShowing(frame_));
    WinDestroyWindow(frame_);
    DispatchPending();
    EXPECT_EQ(testhooks::QtMenuCount(true), 0) << "the frame's system menu went with the frame";
    EXPECT_EQ(testhooks::QtMenuCount(), 0);
}

TEST_F(FrameSystemMenu, ItemTextComesBackCutAtACharacterBoundary)
{
    const HWND systemMenu = WinWindowFromID(frame_, FID_SYSMENU);
    const std::string text = cp932::FromUtf8("移動(~M)");  // two double-byte characters, then four bytes
    ASSERT_TRUE(WinSendMsg(systemMenu, MM_SETITEMTEXT, MPFROMSHORT(SC_MOVE), MPFROMP(text.c_str())));
    struct Case {
        USHORT room;  // terminator included
        std::size_t kept;
    };
    // One byte of the room goes to the terminator. Room 5 holds both double-byte characters; room
    // 4 leaves three bytes, and as the third would be half a character only two are kept. Room 2
    // leaves a single byte, too little for the first character, so the result is empty.
    for (const Case c : {Case{9, 8}, Case{5, 4}, Case{4, 2}, Case{3, 2}, Case{2, 0}, Case{1, 0}}) {
        // The filler makes a missing terminator visible, because the comparison below includes the
        // byte just after the copied text.
        std::string buffer(16, '#');
        const auto copied = static_cast<std::size_t>(
            WinSendMsg(systemMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_MOVE, c.room), MPFROMP(buffer.data())));
        EXPECT_EQ(copied, c.kept) << "room " << c.room;
        EXPECT_EQ(buffer.substr(0, copied + 1), text.substr(0, c.kept) + '\0') << "room " << c.room;
    }
}

// Dialogs: the test template has one entry field and a button.
constexpr ULONG kDialog = 620;
constexpr ULONG kField = 10;
// The button also serves as the control to right-click, with free background to its right in the
// same row.
constexpr DialogControl kControls[] = {
    {ControlKind::EntryField, kField, "", 4, 30, 80, 10, WS_VISIBLE | WS_TABSTOP},
    {ControlKind::PushButton, DID_OK, "OK", 4, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFAULT},
};
constexpr DialogTemplate kTemplates[] = {
    {kDialog, "System menu", 0, 0, 120, 60, DS_CENTER, kControls, std::size(kControls)},
};

// Run while the dialog's loop runs, from the dialog procedure.
constexpr ULONG kRunProbe = WM_USER + 1;
// Global for the same reason as g_heard. RunWith sets it, and it is empty between tests.
std::function<void(HWND)> g_probe;

// Unlike the frame recorder, this one keeps every message. Whatever it does not handle goes to
// WinDefDlgProc, which is what turns Close into a cancel and a WM_COMMAND into the dialog's
// result.
MRESULT RecordingDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_heard.push_back({hwnd, msg, mp1, mp2});
    switch (msg) {
    case WM_INITDLG:
        // Posted rather than called, so the probe runs from the dialog's message loop once
        // initialization has returned.
        WinPostMsg(hwnd, kRunProbe, 0, 0);
        return FALSE;
    case kRunProbe:
        if (g_probe) {
            g_probe(hwnd);
        }
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

class DialogSystemMenu : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        PlatformRegisterDialogTemplates(kTemplates, std::size(kTemplates));
        g_heard.clear();
        g_probe = nullptr;
    }

    void TearDown() override
    {
        // The probe captures locals of the test body by reference, and those are gone by now, so
        // it must not be reachable while the base class tears down.
        g_probe = nullptr;
        WindowSystemTest::TearDown();
    }

    ULONG Run() { return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialogProc, NULLHANDLE, kDialog, nullptr); }

    // Runs `probe` inside the dialog's loop; the dialog ends with what the
    // probe made it end with, or with 99 when it is still open after it.
    ULONG RunWith(std::function<void(HWND)> probe)
    {
        // The closing command is posted after the probe, so it queues behind anything the probe
        // queued: a chosen Close ends the dialog with DID_CANCEL before 99 is reached. A failed
        // ASSERT inside the probe only leaves the probe, so the dialog still ends and the test
        // does not hang.
        g_probe = [probe = std::move(probe)](HWND dialog) {
            probe(dialog);
            WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(99), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        };
        return Run();
    }

    // Can be called from inside a probe, where it handles what the probe has queued so far. The
    // command with 99 is not posted until the probe returns, so draining here does not meet it.
    static void DispatchPending(HAB hab)
    {
        QMSG qmsg{};
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab, &qmsg);
        }
    }
};

TEST_F(DialogSystemMenu, CommandsADialogCannotDoAreDisabledAndCloseCancels)
{
    std::vector<USHORT> ids;
    std::vector<USHORT> disabled;
    const ULONG result = RunWith([&](HWND dialog) {
        ASSERT_NE(WinWindowFromID(dialog, FID_SYSMENU), NULLHANDLE) << "every dialog has a system menu";
        ids = IdsOf(testhooks::SystemMenuItems(dialog));
        for (USHORT id : ids) {
            // This asks the submenu itself, so the items are at its top level and FALSE is enough
            // to find them.
            if (WinSendMsg(CommandsMenu(dialog), MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(MIA_DISABLED))) {
                disabled.push_back(id);
            }
        }
        // The click comes last because the command it queues will end the dialog. The gathered
        // lists live outside the probe and are checked after the dialog has gone.
        ASSERT_TRUE(testhooks::ClickSystemMenuItem(dialog, SC_CLOSE));
    });
    EXPECT_EQ(ids, std::vector<USHORT>(std::begin(kFullMenu), std::end(kFullMenu)));
    EXPECT_EQ(disabled, (std::vector<USHORT>{SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}));
    EXPECT_EQ(result, DID_CANCEL) << "Close is a cancel";
    const std::vector<Heard> commands = Only(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), SC_CLOSE);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_MENU);
}

TEST_F(DialogSystemMenu, InsertedItemReachesTheDialogProcedureAndEndsNothing)
{
    std::vector<USHORT> ids;
    const ULONG result = RunWith([&](HWND dialog) {
        const HWND commands = CommandsMenu(dialog);
        ASSERT_NE(commands, NULLHANDLE);
        ASSERT_EQ(InsertText(commands, 0, kCopyItem, cp932::FromUtf8("クリップボードへ転写")), 0);
        ids = IdsOf(testhooks::SystemMenuItems(dialog));
        ASSERT_TRUE(testhooks::ClickSystemMenuItem(dialog, kCopyItem));
    });
    // If an ASSERT stopped the probe early, the list would be empty and front() would be
    // undefined.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), kCopyItem);
    EXPECT_EQ(result, 99u) << "the default procedure ignores a command it does not know";
    const std::vector<Heard> commands = Only(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), kCopyItem);
}

TEST_F(DialogSystemMenu, UserOpensItWithAltSpaceOrARightClickOnTheBackground)
{
    // Each flag starts at the opposite of its expected value, so a probe that stops early fails
    // the test instead of passing by default.
    bool byKey = false;
    bool onButton = true;
    bool onBackground = false;
    RunWith([&](HWND dialog) {
        testhooks::PressSystemMenuKey(dialog);
        byKey = testhooks::SystemMenuIsShowing(dialog);
        ASSERT_TRUE(testhooks::ClickSystemMenuItem(dialog, SC_MOVE));
        // Carries out the queued Move before the clicks, so it cannot interfere with them.
        DispatchPending(hab_);
        SWP button{};
        WinQueryWindowPos(WinWindowFromID(dialog, DID_OK), &button);
        testhooks::ClickWindow(dialog, 2, button.x + 2, button.y + 2);
        onButton = testhooks::SystemMenuIsShowing(dialog);
        // Four pixels past the button's right edge at the same height as the previous click, so
        // only the horizontal position decides between control and background.
        testhooks::ClickWindow(dialog, 2, button.x + button.cx + 4, button.y + 2);
        onBackground = testhooks::SystemMenuIsShowing(dialog);
    });
    EXPECT_TRUE(byKey) << "Alt+Space";
    EXPECT_FALSE(onButton) << "a click on a control is not one on the background";
    EXPECT_TRUE(onBackground);
    ASSERT_FALSE(Only(WM_SYSCOMMAND).empty());
    EXPECT_EQ(SHORT1FROMMP(Only(WM_SYSCOMMAND)[0].mp1), SC_MOVE);
}

TEST_F(DialogSystemMenu, EachDialogsMenusGoWithItEvenWhileShown)
{
    const int before = testhooks::QtMenuCount();
    // Several rounds are run so that a menu left behind by each dialog would raise the final count
    // above the starting one. Every probe returns with the menu still open, and the dialog then
    // ends underneath it.
    for (int opened = 0; opened < 3; ++opened) {
        bool shown = false;
        RunWith([&](HWND dialog) {
            testhooks::PressSystemMenuKey(dialog);
            shown = testhooks::SystemMenuIsShowing(dialog);
        });
        EXPECT_TRUE(shown);
    }
    DispatchPending(hab_);
    EXPECT_EQ(testhooks::QtMenuCount(), before) << "nothing piles up per dialog opened";
    EXPECT_EQ(testhooks::QtMenuCount(true), 0) << "a menu shown when its dialog ended left the screen";
}

}  // namespace
