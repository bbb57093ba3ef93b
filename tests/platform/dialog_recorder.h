// Dialogs from test templates whose procedure records what it hears and
// runs a test's code inside the dialog's own loop: the code runs from a
// message the dialog posts itself once it is open, so the dialog is on the
// screen and its loop is running.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "platform/dialogs.h"
#include "platform/win.h"
#include "window_system_fixture.h"

class DialogRecorderTest : public WindowSystemTest {
protected:
    struct Heard {
        HWND hwnd;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
    };
    using Body = std::function<void(HWND dialog)>;

    void Register(std::span<const DialogTemplate> templates)
    {
        PlatformRegisterDialogTemplates(templates.data(), templates.size());
        heard_.clear();
    }

    // Runs the dialog `id`: `onInit` at WM_INITDLG, `body` in its loop; the
    // dialog is dismissed with DID_OK after `body` unless something else
    // dismissed it.  Answers WinDlgBox's result.
    ULONG Run(ULONG id, Body body, HWND owner = HWND_DESKTOP, Body onInit = nullptr)
    {
        starting_.push_back({std::move(body), std::move(onInit)});
        return WinDlgBox(HWND_DESKTOP, owner, Proc, NULLHANDLE, id, nullptr);
    }

    // The WM_CONTROL notifications heard with `code`.
    static std::vector<Heard> Notifications(USHORT code)
    {
        std::vector<Heard> found;
        for (const Heard& heard : heard_) {
            if (heard.msg == WM_CONTROL && SHORT2FROMMP(heard.mp1) == code) {
                found.push_back(heard);
            }
        }
        return found;
    }

    static std::vector<Heard> Messages(ULONG msg)
    {
        std::vector<Heard> found;
        for (const Heard& heard : heard_) {
            if (heard.msg == msg) {
                found.push_back(heard);
            }
        }
        return found;
    }

    // Dispatches what is queued, as the dialog's loop would next.
    static void DispatchPending()
    {
        QMSG qmsg{};
        while (WinPeekMsg(NULLHANDLE, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(NULLHANDLE, &qmsg);
        }
    }

    static inline std::vector<Heard> heard_;

private:
    static constexpr ULONG kRunBody = WM_USER + 1;

    struct Code {
        Body body;
        Body onInit;
    };

    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        heard_.push_back({hwnd, msg, mp1, mp2});
        if (msg == WM_INITDLG) {
            running_[hwnd] = std::move(starting_.back());
            starting_.pop_back();
            if (running_[hwnd].onInit) {
                running_[hwnd].onInit(hwnd);
            }
            WinPostMsg(hwnd, kRunBody, 0, 0);
            return FALSE;
        }
        if (msg == kRunBody) {
            const Body body = running_[hwnd].body;
            if (body) {
                body(hwnd);
            }
            if (WinIsWindowVisible(hwnd)) {
                WinDismissDlg(hwnd, DID_OK);
            }
            return 0;
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }

    static inline std::vector<Code> starting_;
    static inline std::map<HWND, Code> running_;
};
