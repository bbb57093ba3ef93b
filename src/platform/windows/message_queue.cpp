// The window thread's message queue.  Window procedures run only from
// WinDispatchMsg and WinSendMsg: Qt's own event handlers just queue
// messages, and Qt is pumped only while the queue is empty.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>

#include "platform/windows/lasting.h"
#include "platform/windows/application.h"
#include "platform/windows/queued_calls.h"
#include "platform/copies/copy_socket.h"
#include "platform/input/input_capture.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// A message sent from another thread: the window thread runs it and hands
// the result back.
struct CrossThreadSend {
    QMSG msg;
    std::promise<MRESULT> result;
};

struct Queue {
    std::mutex mutex;
    std::deque<QMSG> posted;
    std::deque<CrossThreadSend*> sent;
};

Queue& Q()
{
    return layer::Lasting<Queue>();
}

// Wakes a Qt loop blocked in processEvents from another thread.
void WakeWindowThread()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QCoreApplication::postEvent(app, new QEvent(QEvent::User));
    }
}

// A WM_SIZE that Qt's side queued gets the window's size as it is now.
void FreshenSize(QMSG* msg, bool taken)
{
    Window* window = msg->msg == WM_SIZE ? Find(msg->hwnd) : nullptr;
    if (window == nullptr || !window->sizeQueued) {
        return;
    }
    const QWidget* widget = window->widget;
    msg->mp1 = MPFROM2SHORT(window->sizeFromCx, window->sizeFromCy);
    msg->mp2 = widget ? MPFROM2SHORT(static_cast<USHORT>(widget->width()), static_cast<USHORT>(widget->height())) : 0;
    if (taken) {
        window->sizeQueued = false;
    }
}

std::optional<QMSG> TakePosted(HWND filter, ULONG first, ULONG last, bool remove)
{
    std::lock_guard lock(Q().mutex);
    for (auto it = Q().posted.begin(); it != Q().posted.end(); ++it) {
        const bool inRange = (first == 0 && last == 0) || (it->msg >= first && it->msg <= last);
        if ((filter == NULLHANDLE || it->hwnd == filter) && inRange) {
            QMSG msg = *it;
            if (remove) {
                Q().posted.erase(it);
            }
            FreshenSize(&msg, remove);
            return msg;
        }
    }
    return std::nullopt;
}

void RunCrossThreadSends()
{
    for (;;) {
        CrossThreadSend* send = nullptr;
        {
            std::lock_guard lock(Q().mutex);
            if (Q().sent.empty()) {
                return;
            }
            send = Q().sent.front();
            Q().sent.pop_front();
        }
        send->result.set_value(WinSendMsg(send->msg.hwnd, send->msg.msg, send->msg.mp1, send->msg.mp2));
    }
}

std::optional<QMSG> SynthesisedPaint(HWND filter)
{
    for (HWND hwnd : AllWindows()) {
        Window* window = Find(hwnd);
        if (window && window->invalid && !window->destroying &&
            (filter == NULLHANDLE || hwnd == filter)) {
            return QMSG{hwnd, WM_PAINT, 0, 0, 0, {0, 0}, 0};
        }
    }
    return std::nullopt;
}

bool PaintInRange(ULONG first, ULONG last)
{
    return (first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last);
}

}  // namespace

void PaintPendingWindows()
{
    static bool painting = false;
    if (painting || !IsWindowThread()) {
        return;  // a box asked for from inside a paint: that paint goes on
    }
    painting = true;
    while (auto size = TakePosted(NULLHANDLE, WM_SIZE, WM_SIZE, true)) {
        WinDispatchMsg(NULLHANDLE, &*size);
    }
    // Oldest first, so a frame paints before its controls; a frame's paint
    // can invalidate its children, hence a second pass.  A window that
    // stays invalid is painted no more than that.
    for (int pass = 0; pass < 2; ++pass) {
        for (HWND hwnd : AllWindows()) {
            const Window* window = Find(hwnd);
            if (window != nullptr && window->invalid && !window->destroying) {
                WinSendMsg(hwnd, WM_PAINT, 0, 0);
            }
        }
    }
    painting = false;
}

int WindowsAwaitingPaint()
{
    int waiting = 0;
    for (HWND hwnd : AllWindows()) {
        const Window* window = Find(hwnd);
        waiting += window != nullptr && window->invalid && !window->destroying;
    }
    return waiting;
}

void DropQueuedMessages()
{
    std::deque<QMSG> dropped;
    {
        std::lock_guard lock(Q().mutex);
        dropped.swap(Q().posted);
    }
    for (const QMSG& msg : dropped) {
        if (msg.msg == WM_LAYER_RUN) {
            DiscardQueuedCall(msg.mp1);
        }
    }
}

bool IsWindowThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void Post(const QMSG& msg)
{
    {
        std::lock_guard lock(Q().mutex);
        Q().posted.push_back(msg);
    }
    if (!IsWindowThread()) {
        WakeWindowThread();
    }
}

}  // namespace layer

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (layer::IsProxyWindow(hwnd)) {
        return layer::PostToCopy(hwnd, msg, mp1, mp2);
    }
    layer::Post(QMSG{hwnd, msg, mp1, mp2, 0, {0, 0}, 0});
    return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!layer::IsWindowThread()) {
        layer::CrossThreadSend send{QMSG{hwnd, msg, mp1, mp2, 0, {0, 0}, 0}, {}};
        std::future<MRESULT> result = send.result.get_future();
        {
            std::lock_guard lock(layer::Q().mutex);
            layer::Q().sent.push_back(&send);
        }
        layer::WakeWindowThread();
        return result.get();
    }
    if (layer::IsProxyWindow(hwnd)) {
        return layer::SendToCopy(hwnd, msg, mp1, mp2);
    }
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr || window->proc == nullptr) {
        return 0;
    }
    return window->proc(hwnd, msg, mp1, mp2);
}

BOOL WinGetMsg(HAB /*hab*/, QMSG* qmsg, HWND filter, ULONG first, ULONG last)
{
    for (;;) {
        layer::RunCrossThreadSends();
        layer::ServeCopies();
        layer::TakePendingSignal();
        if (auto msg = layer::TakePosted(filter, first, last, true)) {
            *qmsg = *msg;
            return msg->msg == WM_QUIT ? FALSE : TRUE;
        }
        if (layer::PaintInRange(first, last)) {
            if (auto paint = layer::SynthesisedPaint(filter)) {
                *qmsg = *paint;
                return TRUE;
            }
        }
        if (!layer::PumpQt(true)) {
            // No window system to wait on: nothing can ever arrive.
            *qmsg = QMSG{NULLHANDLE, WM_QUIT, 0, 0, 0, {0, 0}, 0};
            return FALSE;
        }
    }
}

BOOL WinPeekMsg(HAB /*hab*/, QMSG* qmsg, HWND filter, ULONG first, ULONG last, ULONG options)
{
    // Type-ahead the user already produced must be seen: let Qt turn pending
    // input into queued messages first, running no procedure.
    layer::PumpCapturingInput();
    layer::RunCrossThreadSends();
    layer::ServeCopies();
    // A loop that peeks while it works is where a termination signal ends
    // the process then.
    layer::TakePendingSignal();
    if (auto msg = layer::TakePosted(filter, first, last, options & PM_REMOVE)) {
        *qmsg = *msg;
        return TRUE;
    }
    if (layer::PaintInRange(first, last)) {
        if (auto paint = layer::SynthesisedPaint(filter)) {
            *qmsg = *paint;
            return TRUE;
        }
    }
    return FALSE;
}

MRESULT WinDispatchMsg(HAB /*hab*/, const QMSG* qmsg)
{
    return WinSendMsg(qmsg->hwnd, qmsg->msg, qmsg->mp1, qmsg->mp2);
}
