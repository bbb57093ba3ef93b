// System values, system pointers and the process of a window.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <unistd.h>

#include "platform/input/mouse_internal.h"
#include "platform/windows/window_system.h"

namespace {

QRect ScreenGeometry(bool available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return QRect();
    }
    return available ? screen->availableGeometry() : screen->geometry();
}

// The wait pointer is an override of every shape, taken back once, however
// often it was set.
bool g_waiting = false;

}  // namespace

LONG WinQuerySysValue(HWND /*desktop*/, LONG index)
{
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
    return (id == SPTR_ARROW || id == SPTR_TEXT || id == SPTR_WAIT) ? static_cast<HPOINTER>(id)
                                                                     : NULLHANDLE;
}

BOOL WinSetPointer(HWND /*desktop*/, HPOINTER pointer)
{
    if (QGuiApplication::instance() == nullptr) {
        return FALSE;
    }
    const auto id = static_cast<LONG>(pointer);
    if (id != SPTR_ARROW && id != SPTR_TEXT && id != SPTR_WAIT) {
        return FALSE;
    }
    if (id == SPTR_WAIT) {
        if (!g_waiting) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            g_waiting = true;
        }
        return TRUE;
    }
    if (g_waiting) {
        QGuiApplication::restoreOverrideCursor();
        g_waiting = false;
    }
    // Qt keeps a shape per widget: the window under the pointer takes it,
    // and every other window keeps the arrow.
    if (QWidget* widget = layer::WidgetOf(layer::PointerWindow())) {
        if (id == SPTR_TEXT) {
            widget->setCursor(Qt::IBeamCursor);
        } else {
            widget->unsetCursor();
        }
    }
    return TRUE;
}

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
