// What a system command does to a frame or a dialog.  Moving and sizing are
// the window manager's; without one (offscreen) Qt refuses and nothing
// happens.
#include <QWidget>
#include <QWindow>

#include "platform/controls/system_menu_internal.h"
#include "platform/windows/window_system.h"

namespace layer {

void RunSystemCommand(HWND window, USHORT command)
{
    if (command == SC_CLOSE) {
        WinSendMsg(window, WM_CLOSE, 0, 0);
        return;
    }
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return;
    }
    QWindow* shown = widget->window()->windowHandle();
    switch (command) {
    case SC_MOVE:
        if (shown) {
            shown->startSystemMove();
        }
        break;
    case SC_SIZE:
        if (shown) {
            shown->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        }
        break;
    case SC_MINIMIZE:
        widget->showMinimized();
        break;
    case SC_MAXIMIZE:
        widget->showMaximized();
        break;
    case SC_RESTORE:
        widget->showNormal();
        break;
    default:
        break;
    }
}

}  // namespace layer
