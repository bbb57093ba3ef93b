/*
 * Posts heap-allocated functions as WM_LAYER_RUN messages to one hidden window, whose procedure
 * runs and frees them; mp1 carries ownership until the call is run or discarded.
 */
#include "platform/windows/queued_calls.h"

#include <QRect>

#include <memory>

#include "platform/windows/window_system.h"

namespace layer {
namespace {

const char kQueuedCallsClass[] = "#queued-calls";

HWND g_runner = NULLHANDLE;

MRESULT RunnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_LAYER_RUN) {
        // Ownership is taken before the call, so the function is freed even if it throws.
        std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(PVOIDFROMMP(mp1)));
        (*call)();
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void PrepareQueuedCalls()
{
    // Looking the handle up, not just testing it for null, lets a runner that no longer exists be
    // made again.
    if (Find(g_runner) == nullptr) {
        g_runner = CreateLayerWindow(HWND_DESKTOP, kQueuedCallsClass, RunnerProc, 0, nullptr, 0, QRect(),
                                     NULLHANDLE, 0, nullptr, false);
    }
}

bool RunFromQueue(std::function<void()> call)
{
    if (Find(g_runner) == nullptr) {
        return false;
    }
    WinPostMsg(g_runner, WM_LAYER_RUN, MPFROMP(new std::function<void()>(std::move(call))), 0);
    return true;
}

void DiscardQueuedCall(MPARAM mp1) { delete static_cast<std::function<void()>*>(PVOIDFROMMP(mp1)); }

}  // namespace layer
