// A shown frame with both scroll bars, the input-method strip and a client
// whose procedure records what reaches it, for the tests of the mouse, the
// scroll bars, dropped files and the input method.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win.h"
#include "window_system_fixture.h"

struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

class InputFrameTest : public WindowSystemTest {
protected:
    // When set, answers every message in place of the default procedure.
    using Handler = std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)>;

    static MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        Log().push_back({hwnd, msg, mp1, mp2});
        if (handler_) {
            return handler_(hwnd, msg, mp1, mp2);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    static std::vector<Received>& Log()
    {
        static std::vector<Received> log;
        return log;
    }

    void SetUp() override
    {
        WindowSystemTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, "InputClient", ClientProc, 0, 0));
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL | FCF_HORZSCROLL | FCF_DBE_APPSTAT;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "InputClient", "", 0, 0, 1, &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 100, 80, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW));
        DispatchPending();
        vert_ = WinWindowFromID(frame_, FID_VERTSCROLL);
        horz_ = WinWindowFromID(frame_, FID_HORZSCROLL);
        RECTL rect{};
        ASSERT_TRUE(WinQueryWindowRect(client_, &rect));
        ASSERT_GT(rect.yTop, 100) << "the frame layout gave the client no room";
        Log().clear();
    }

    void TearDown() override
    {
        handler_ = nullptr;
        WindowSystemTest::TearDown();
    }

    // Runs what is queued, and what that queues, until nothing is left.
    void DispatchPending()
    {
        QMSG qmsg{};
        while (WinPeekMsg(hab_, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab_, &qmsg);
        }
    }

    // What reached the client, of the given messages only, in order.
    static std::vector<Received> Only(std::initializer_list<ULONG> messages)
    {
        std::vector<Received> picked;
        for (const Received& r : Log()) {
            for (ULONG msg : messages) {
                if (r.msg == msg) {
                    picked.push_back(r);
                }
            }
        }
        return picked;
    }

    // The window's bottom left corner on the desktop, from the window
    // positions alone.
    POINTL DesktopOrigin(HWND hwnd) const
    {
        POINTL origin{0, 0};
        for (HWND w = hwnd; w != HWND_DESKTOP && w != NULLHANDLE; w = WinQueryWindow(w, QW_PARENT)) {
            SWP swp{};
            WinQueryWindowPos(w, &swp);
            origin.x += swp.x;
            origin.y += swp.y;
        }
        return origin;
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    HWND vert_ = NULLHANDLE;
    HWND horz_ = NULLHANDLE;
    static inline Handler handler_;
};
