// Window positions and sizes in the old coordinates, visibility, enabling
// and invalidation.
#include <QWidget>

#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/coordinates.h"
#include "platform/windows/window_system.h"

namespace {

// Sets or clears the flag on the window and, if asked, on its whole subtree by recursion. The flag
// is what makes the message loop hand out WM_PAINT; update() only asks Qt to repaint the widget.
void Invalidate(HWND hwnd, bool includeChildren, bool invalid)
{
    layer::Window* window = layer::Find(hwnd);
    if (window == nullptr) {
        return;
    }
    window->invalid = invalid;
    if (invalid && window->widget) {
        window->widget->update();
    }
    if (includeChildren) {
        for (HWND child : layer::ChildrenOf(hwnd)) {
            Invalidate(child, true, invalid);
        }
    }
}

}  // namespace

// The rectangle is in the window's own coordinates with exclusive right and top edges: a window
// 300 by 200 gives 0, 0, 300, 200.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECTL{0, 0, widget->width(), widget->height()};
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr || swp == nullptr) {
        return FALSE;
    }
    const POINTL origin = layer::FromQt(hwnd, widget->geometry());
    *swp = SWP{};
    swp->x = origin.x;
    swp->y = origin.y;
    swp->cx = widget->width();
    swp->cy = widget->height();
    swp->hwnd = hwnd;
    if (widget->isVisible()) {
        swp->fl |= SWP_SHOW;
    }
    if (widget->isMinimized()) {
        swp->fl |= SWP_MINIMIZE;
    }
    if (widget->isMaximized()) {
        swp->fl |= SWP_MAXIMIZE;
    }
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND /*insertBehind*/, LONG x, LONG y, LONG cx, LONG cy, ULONG flags)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    if (flags & SWP_RESTORE) {
        widget->showNormal();
    }
    // Read after showNormal(), so the comparison below covers only the change made by
    // setGeometry(); a resize from restoring is left to resizeEvent to queue.
    const QSize before = widget->size();
    const int newCx = (flags & SWP_SIZE) ? cx : widget->width();
    const int newCy = (flags & SWP_SIZE) ? cy : widget->height();
    if (flags & (SWP_SIZE | SWP_MOVE)) {
        // The origin is the bottom-left corner, so sizing without SWP_MOVE keeps the bottom edge
        // and moves the top: at y 50, growing from 100 to 150 high lifts the top from 150 to 200.
        const POINTL origin = layer::FromQt(hwnd, widget->geometry());
        const LONG newX = (flags & SWP_MOVE) ? x : origin.x;
        const LONG newY = (flags & SWP_MOVE) ? y : origin.y;
        layer::Window* window = layer::Find(hwnd);
        // While this is set, resizeEvent queues no WM_SIZE, so the program doesn't get a second
        // one after the message sent below.
        window->settingPosition = true;
        widget->setGeometry(layer::ToQt(hwnd, newX, newY, newCx, newCy));
        window->settingPosition = false;
    }
    // The procedure runs here, before any hiding or showing, with the old size in mp1 and the new
    // one in mp2. A call that leaves the size unchanged sends nothing.
    if (widget->size() != before) {
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(before.width()), static_cast<USHORT>(before.height())),
                   MPFROM2SHORT(static_cast<USHORT>(widget->width()), static_cast<USHORT>(widget->height())));
    }
    if (flags & SWP_HIDE) {
        widget->hide();
    }
    if (flags & SWP_SHOW) {
        widget->show();
    }
    if (flags & (SWP_ZORDER | SWP_ACTIVATE)) {
        widget->raise();
    }
    if (flags & SWP_ACTIVATE) {
        widget->activateWindow();
    }
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->setVisible(show != FALSE);
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    // Qt reports a widget as not visible while an ancestor is hidden, even if the widget itself
    // was shown.
    return widget && widget->isVisible() ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->setEnabled(enable != FALSE);
    return TRUE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->setUpdatesEnabled(enable != FALSE);
    // A control is told only on enabling, and after Qt accepts updates again, so that repaints it
    // asks for then are not dropped.
    if (auto* control = dynamic_cast<layer::ControlWidget*>(widget); control && enable) {
        control->UpdatesResumed();
    }
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    const QWidget* widget = layer::WidgetOf(hwnd);
    // A window inside a disabled parent counts as disabled too.
    return widget != nullptr && widget->isEnabled() ? TRUE : FALSE;
}

BOOL WinSetFocus(HWND /*desktop*/, HWND hwnd)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    // The window's top-level comes to the front with it (a jump from another
    // copy raises the frame it lands in).
    widget->window()->raise();
    widget->activateWindow();
    // Qt gives a widget the keyboard only while its top-level is active, hence the activation
    // first; if that takes effect later, the widget gets the focus then.
    widget->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

namespace {

BOOL MarkInvalid(HWND hwnd, BOOL includeChildren, bool invalid)
{
    // An unknown handle is reported here because Invalidate passes over one silently.
    if (layer::Find(hwnd) == nullptr) {
        return FALSE;
    }
    Invalidate(hwnd, includeChildren != FALSE, invalid);
    return TRUE;
}

}  // namespace

// Invalidation is kept as one flag per window, so the whole window becomes due for painting
// whatever the rectangle.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* /*rect*/, BOOL includeChildren)
{
    return MarkInvalid(hwnd, includeChildren, true);
}

// Clearing the flag is what ends the painting: while it stays set, WinGetMsg keeps returning
// WM_PAINT for the window whenever no posted message matches.
BOOL WinValidateRect(HWND hwnd, const RECTL* /*rect*/, BOOL includeChildren)
{
    return MarkInvalid(hwnd, includeChildren, false);
}
