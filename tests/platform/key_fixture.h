// A shown top-level window with an edit window inside it that holds the
// keyboard focus, and the WM_CHAR queued for a window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"

// Each test gets a fresh queue and two nested windows of one class, whose procedure counts the
// WM_CHAR dispatched to it. TakeChars removes WM_CHAR from the queue without dispatching it, so a
// count above zero means that something other than the test's own reading ran a window procedure.
// The counter is static because the window procedure is a static function with no fixture object
// at hand.
class KeyWindowTest : public ::testing::Test {
protected:
    static MRESULT CountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_CHAR) {
            ++charsDispatched_;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    void SetUp() override
    {
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, NULLHANDLE);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        ASSERT_TRUE(WinRegisterClass(hab_, "KeyTarget", CountingProc, 0, 0));
        top_ = WinCreateWindow(HWND_DESKTOP, "KeyTarget", "", WS_VISIBLE, 0, 0, 300, 200,
                               HWND_DESKTOP, HWND_TOP, 1, nullptr, nullptr);
        edit_ = WinCreateWindow(top_, "KeyTarget", "", WS_VISIBLE, 0, 0, 300, 200, top_, HWND_TOP,
                                2, nullptr, nullptr);
        ASSERT_NE(edit_, NULLHANDLE);
        charsDispatched_ = 0;
    }

    void TearDown() override
    {
        // Forced keys live outside the fixture, so one left set would still answer polls in the
        // next test.
        testhooks::ClearForcedKeys();
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

    // Takes every WM_CHAR waiting for `hwnd`, as discarding type-ahead does.
    std::vector<CharMsg> TakeChars(HWND hwnd)
    {
        std::vector<CharMsg> chars;
        QMSG qmsg{};
        // WM_CHAR is both ends of the message range, so other messages stay queued.
        while (WinPeekMsg(hab_, &qmsg, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE)) {
            chars.push_back(CharMsgOf(qmsg.mp1, qmsg.mp2));
        }
        return chars;
    }

    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND top_ = NULLHANDLE;
    HWND edit_ = NULLHANDLE;
    static inline int charsDispatched_ = 0;
};
