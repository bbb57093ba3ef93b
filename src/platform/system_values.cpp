// System values, system pointers and the process of a window.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <unistd.h>

#include "platform/window_system.h"

namespace {

QRect ScreenGeometry(bool available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the empty rectangle makes each screen size come out as 0.
    if (screen == nullptr) {
        return QRect();
    }
    // The available area leaves out space the desktop reserves, such as panels; the full-screen
    // values use it, the plain screen values do not.
    return available ? screen->availableGeometry() : screen->geometry();
}

// The pointer set by the program, so that setting the same one twice does
// not stack override cursors.
LONG g_pointer = SPTR_ARROW;

}  // namespace

LONG WinQuerySysValue(HWND /*desktop*/, LONG index)
{
    // Screen and style belong to the Qt application, so nothing is asked of them before it exists.
    if (QGuiApplication::instance() == nullptr) {
        return 0;
    }
    switch (index) {
    case SV_CXSCREEN:
        return ScreenGeometry(false).width();
    case SV_CYSCREEN:
        return ScreenGeometry(false).height();
    case SV_CXFULLSCREEN:
        return ScreenGeometry(true).width();
    case SV_CYFULLSCREEN:
        return ScreenGeometry(true).height();
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SV_CXBORDER:
    case SV_CYBORDER:
        return 1;
    case SV_CXBYTEALIGN:
        return 8;
    case SV_CYBYTEALIGN:
        // One, so that the vertical slider maps to every line.
        return 1;
    default:
        return 0;
    }
}

HPOINTER WinQuerySysPointer(HWND /*desktop*/, LONG id, BOOL /*copy*/)
{
    // The handle is simply the id in another type, which lets WinSetPointer cast it back. There is
    // nothing to free.
    return (id == SPTR_ARROW || id == SPTR_TEXT || id == SPTR_WAIT) ? static_cast<HPOINTER>(id)
                                                                     : NULLHANDLE;
}

// Qt stacks override cursors, so each change takes the previous one off before putting the next
// on. Going from text to wait pops the I-beam and pushes the wait cursor; going back to the arrow
// only pops.
BOOL WinSetPointer(HWND /*desktop*/, HPOINTER pointer)
{
    if (QGuiApplication::instance() == nullptr) {
        return FALSE;
    }
    const auto id = static_cast<LONG>(pointer);
    if (id == g_pointer) {
        return TRUE;
    }
    if (g_pointer != SPTR_ARROW) {
        QGuiApplication::restoreOverrideCursor();
    }
    g_pointer = id;
    if (id == SPTR_WAIT) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (id == SPTR_TEXT) {
        QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    }
    return TRUE;
}

// The process id is the layer's own for any window it knows, and the thread is reported as 1. For
// an unknown window both outputs stay untouched.
ULONG WinQueryWindowProcess(HWND hwnd, PID* pid, TID* tid)
{
    if (layer::Find(hwnd) == nullptr) {
        return FALSE;
    }
    if (pid) {
        *pid = static_cast<PID>(getpid());
    }
    if (tid) {
        *tid = 1;
    }
    return TRUE;
}
