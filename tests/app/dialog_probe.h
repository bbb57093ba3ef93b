// Runs test code inside a dialog's own message loop: a posted message to a
// hidden window calls the probe once the loop takes it, with the dialog
// found by its id among the desktop's windows.
#pragma once

#include <functional>
#include <utility>

#include "platform/win.h"

class DialogProbe {
public:
    // Needs the window system running.
    bool Create(HAB hab)
    {
        if (!WinRegisterClass(hab, "DialogProbe", Proc, 0, 0)) {
            return false;
        }
        window_ = WinCreateWindow(HWND_DESKTOP, "DialogProbe", nullptr, 0, 0, 0, 0, 0, HWND_DESKTOP, HWND_TOP, 0,
                                  nullptr, nullptr);
        return window_ != NULLHANDLE;
    }

    // `probe` runs once, with dialog `dialogId` (0 when none is running),
    // from whichever loop takes the next message.
    void WhileOpen(ULONG dialogId, std::function<void(HWND dialog)> probe)
    {
        Pending() = {dialogId, std::move(probe)};
        WinPostMsg(window_, WM_USER, 0, 0);
    }

private:
    struct Request {
        ULONG dialogId = 0;
        std::function<void(HWND)> probe;
    };
    static Request& Pending()
    {
        static Request request;
        return request;
    }

    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_USER && Pending().probe) {
            const Request request = std::exchange(Pending(), Request{});
            request.probe(WinWindowFromID(HWND_DESKTOP, request.dialogId));
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    HWND window_ = NULLHANDLE;
};
