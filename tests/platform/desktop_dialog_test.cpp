// Dialogs owned by the desktop next to a main frame: the frame still takes
// the user's input while one runs (a frame-owned dialog blocks it); the
// running dialog is found by its id on the desktop; it ends when dismissed
// from another window's procedure; WinSetFocus activates it; its position
// round-trips through WinQueryWindowPos and WinSetWindowPos; and nested
// dialogs end in stack order when the outer one is dismissed first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_dialogs.h"
#include "platform/win.h"
#include "dialog_recorder.h"

namespace {

constexpr ULONG kOuterDialog = 610;
constexpr ULONG kInnerDialog = 611;
constexpr ULONG kPlacedDialog = 612;  // placed from the template, not centred

constexpr DialogControl kControls[] = {
    {ControlKind::PushButton, DID_OK, "OK", 4, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFAULT},
};
// All three share the one OK button. Only the last has no DS_CENTER, so its 20, 30 decides where
// it opens.
constexpr DialogTemplate kTemplates[] = {
    {kOuterDialog, "Outer", 0, 0, 120, 60, DS_CENTER, kControls, std::size(kControls)},
    {kInnerDialog, "Inner", 0, 0, 100, 50, DS_CENTER, kControls, std::size(kControls)},
    {kPlacedDialog, "Placed", 20, 30, 100, 50, 0, kControls, std::size(kControls)},
};

// Messages of the client's own, posted by the tests.
constexpr ULONG kDismissDialog = WM_USER + 10;  // mp1 dialog id, mp2 result
constexpr ULONG kNote = WM_USER + 11;

// Global because a window procedure is a plain function and cannot reach the fixture. SetUp and
// the tests clear it to mark the point from which messages count.
std::vector<ULONG> g_clientHeard;

// Notes every message before acting on it. kDismissDialog finds its target by id on the desktop,
// so the poster needs no dialog handle and the dismissal comes from a procedure that is not the
// dialog's own.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_clientHeard.push_back(msg);
    if (msg == kDismissDialog) {
        WinDismissDlg(WinWindowFromID(HWND_DESKTOP, LONGFROMMP(mp1)), LONGFROMMP(mp2));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool ClientHeard(ULONG msg)
{
    return std::find(g_clientHeard.begin(), g_clientHeard.end(), msg) != g_clientHeard.end();
}

class DesktopDialogTest : public DialogRecorderTest {
protected:
    void SetUp() override
    {
        DialogRecorderTest::SetUp();
        Register(kTemplates);
        g_clientHeard.clear();
        ASSERT_TRUE(WinRegisterClass(hab_, "MainClient", ClientProc, 0, 0));
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "MainClient", "main", 0, NULLHANDLE, 1,
                                    &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        ASSERT_NE(client_, NULLHANDLE);
        WinSetWindowPos(frame_, HWND_TOP, 50, 50, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        DispatchPending();
        // Creating, showing and sizing the frame sends the client messages of its own. They are
        // dispatched and dropped here so that each test starts with an empty record.
        g_clientHeard.clear();
    }

    static SWP PositionOf(HWND dialog)
    {
        SWP swp{};
        EXPECT_TRUE(WinQueryWindowPos(dialog, &swp));
        return swp;
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

TEST_F(DesktopDialogTest, TheFrameTakesInputOnlyWhileTheDialogIsTheDesktops)
{
    struct Case {
        const char* owner;
        bool desktop;
    };
    for (const Case c : {Case{"desktop", true}, Case{"frame", false}}) {
        SCOPED_TRACE(c.owner);
        bool clicked = false;
        Run(
            kOuterDialog,
            [&](HWND) {
                // Opening the dialog may have reached the client too, so only what follows the
                // click is kept.
                g_clientHeard.clear();
                testhooks::ClickWindow(client_, 20, 20);
                DispatchPending();
                clicked = ClientHeard(WM_BUTTON1DOWN);
            },
            c.desktop ? HWND_DESKTOP : frame_);
        EXPECT_EQ(clicked, c.desktop);
    }
}

TEST_F(DesktopDialogTest, TheRunningDialogIsFoundOnTheDesktopByItsId)
{
    HWND found = NULLHANDLE;
    HWND running = NULLHANDLE;
    Run(kOuterDialog, [&](HWND dialog) {
        // The handles are kept and compared after Run returns, so the last lookup can show that
        // the id no longer finds anything once the dialog has ended.
        running = dialog;
        found = WinWindowFromID(HWND_DESKTOP, kOuterDialog);
    });
    EXPECT_NE(running, NULLHANDLE);
    EXPECT_EQ(found, running);
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kOuterDialog), NULLHANDLE) << "gone once it ended";
}

TEST_F(DesktopDialogTest, AnotherWindowDismissesTheDialogWithItsResult)
{
    bool stillRunning = false;
    const ULONG result = Run(kOuterDialog, [&](HWND dialog) {
        // Posted, not sent: the client handles it during DispatchPending, while the dialog's body
        // is still running.
        WinPostMsg(client_, kDismissDialog, MPFROMLONG(kOuterDialog), MPFROMLONG(1));
        DispatchPending();
        // A dismissed dialog is hidden at once, even though Run has not returned yet.
        stillRunning = WinIsWindowVisible(dialog) != FALSE;
    });
    EXPECT_TRUE(ClientHeard(kDismissDialog));
    EXPECT_FALSE(stillRunning);
    EXPECT_EQ(result, 1u);
}

TEST_F(DesktopDialogTest, SetFocusActivatesTheDialog)
{
    Run(kOuterDialog, [&](HWND dialog) {
        // The main frame is made active first, so that activating the dialog afterwards is a real
        // change and not the state it opened in.
        WinSetFocus(HWND_DESKTOP, client_);
        DispatchPending();
        EXPECT_TRUE(testhooks::WindowIsActive(frame_));
        EXPECT_FALSE(testhooks::WindowIsActive(dialog));

        EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, dialog));
        DispatchPending();
        EXPECT_TRUE(testhooks::WindowIsActive(dialog));
        EXPECT_FALSE(testhooks::WindowIsActive(frame_));
    });
}

TEST_F(DesktopDialogTest, APositionSavedFromOneDialogPlacesTheNext)
{
    SWP placed{};
    SWP moved{};
    Run(kPlacedDialog, [&](HWND dialog) {
        placed = PositionOf(dialog);
        // Without SWP_SIZE the two zeros for width and height are ignored. The size checks below
        // depend on this.
        WinSetWindowPos(dialog, HWND_TOP, 37, 53, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        DispatchPending();
        moved = PositionOf(dialog);
    });
    EXPECT_GT(placed.cx, 0);
    EXPECT_GT(placed.cy, 0);
    EXPECT_GT(placed.x, 0) << "the template's position counts from the bottom left of the screen";
    EXPECT_GT(placed.y, 0);
    // y counts upwards from the bottom edge, so a template y of 30 must give a small value.
    // Counted from the top, the same place would lie in the upper half, above 300.
    EXPECT_LT(placed.y, 300) << "near the bottom of the 600 pixel screen, not the top";
    EXPECT_EQ(moved.x, 37);
    EXPECT_EQ(moved.y, 53);
    EXPECT_EQ(moved.cx, placed.cx) << "moving keeps the size";
    EXPECT_EQ(moved.cy, placed.cy);

    // Saved from one dialog, as the program saves it at the end, and set
    // on the next while it opens.
    SWP shown{};
    // The last argument runs while the dialog opens and the body once it is running, so `shown`
    // holds the position after opening has finished. It must still be the saved one and not the
    // template's.
    Run(
        kPlacedDialog, [&](HWND dialog) { shown = PositionOf(dialog); }, HWND_DESKTOP,
        [&](HWND dialog) {
            WinSetWindowPos(dialog, HWND_TOP, moved.x, moved.y, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        });
    EXPECT_EQ(shown.x, moved.x);
    EXPECT_EQ(shown.y, moved.y);
    EXPECT_EQ(shown.cx, moved.cx);
    EXPECT_EQ(shown.cy, moved.cy);
    EXPECT_TRUE(shown.fl & SWP_SHOW);
}

TEST_F(DesktopDialogTest, NestedDialogsEndInStackOrderWhenTheOuterIsDismissedFirst)
{
    std::vector<std::string> ended;
    ULONG innerResult = 0;
    bool innerRanOn = false;
    // The inner Run is called from the outer one's body, so the outer call cannot return before
    // the inner one has, whichever dialog is dismissed first.
    const ULONG outerResult = Run(kOuterDialog, [&](HWND outer) {
        innerResult = Run(kInnerDialog, [&](HWND inner) {
            // 11 for the outer and 22 for the inner dialog differ so that a result handed to the
            // wrong one would show.
            WinPostMsg(client_, kDismissDialog, MPFROMLONG(kOuterDialog), MPFROMLONG(11));
            DispatchPending();
            EXPECT_FALSE(WinIsWindowVisible(outer)) << "dismissed";
            innerRanOn = WinIsWindowVisible(inner) != FALSE;
            // Left undispatched on purpose: the inner dialog is dismissed right after it. The
            // message must outlive both dialogs and reach the client in the DispatchPending that
            // follows them.
            WinPostMsg(client_, kNote, 0, 0);
            WinDismissDlg(inner, 22);
        });
        ended.push_back("inner");
    });
    ended.push_back("outer");
    DispatchPending();
    EXPECT_TRUE(ClientHeard(kNote)) << "posted as the dialogs ended, still queued for the program's loop";
    EXPECT_TRUE(innerRanOn) << "the inner dialog runs on after the outer was dismissed";
    EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(innerResult, 22u);
    EXPECT_EQ(outerResult, 11u);
    // Both ids must be free again, including that of the outer dialog, which was dismissed while
    // another ran above it.
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kOuterDialog), NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kInnerDialog), NULLHANDLE);
}

}  // namespace
