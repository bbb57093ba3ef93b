// Menu windows: loading them for their owners, their procedure, and
// popping a menu up.  The menu bar is the frame's FID_MENU control, a
// QMenuBar inside a layer window, so the frame layout gives it its height.
#include "platform/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "platform/windows/frame_control.h"
#include "platform/windows/point_coordinates.h"
#include "platform/controls/menus_internal.h"
#include "platform/windows/queued_calls.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

bool IsFrame(HWND hwnd)
{
    const Window* window = Find(hwnd);
    return window != nullptr && window->frameFlags != 0;
}

HWND LoadMenuBar(HWND frame, const MenuTemplate& menuTemplate)
{
    QMenuBar* bar = nullptr;
    const HWND hwnd = CreateFilledFrameControl(frame, kMenuClass, MenuWindowProc, FID_MENU,
                                               [&bar](QWidget* holder) {
                                                   bar = new QMenuBar(holder);
                                                   return bar;
                                               });
    if (bar == nullptr) {
        return hwnd;
    }
    // The keyboard stays with the edit window; the bar is reached by the
    // mouse, its mnemonics and MM_SELECTITEM.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setNativeMenuBar(false);  // a desktop-wide menu would take it from the frame
    // A child added to a shown window would show only from Qt's queue, and
    // until then the layout would give it no height.
    bar->show();
    AllMenuParts()[hwnd].bar = bar;
    AddMenuItems(hwnd, bar, menuTemplate);
    // The frame lays out anew now that the bar claims its height.
    WinSendMsg(frame, WM_UPDATEFRAME, 0, 0);
    return hwnd;
}

HWND LoadToolbar(HWND owner, const MenuTemplate& menuTemplate)
{
    const HWND hwnd = CreateLayerWindow(owner, kMenuClass, MenuWindowProc, 0, nullptr, 0,
                                        QRect(0, 0, 0, 0), owner, menuTemplate.id, nullptr, true);
    if (QWidget* holder = WidgetOf(hwnd)) {
        AllMenuParts()[hwnd].row = AddToolbarRow(hwnd, holder, menuTemplate);
    }
    return hwnd;
}

HWND LoadPopup(HWND owner, const MenuTemplate& menuTemplate)
{
    const HWND hwnd = CreateLayerWindow(HWND_DESKTOP, kMenuClass, MenuWindowProc, 0, nullptr, 0, QRect(),
                                        owner, menuTemplate.id, nullptr, false);
    auto* popup = new QMenu();
    AllMenuParts()[hwnd].popup = popup;
    AddMenuItems(hwnd, popup, menuTemplate);
    // A popup lives only while shown.
    QObject::connect(popup, &QMenu::aboutToHide, popup, [hwnd] {
        RunFromQueue([hwnd] {
            if (Find(hwnd) != nullptr) {
                WinDestroyWindow(hwnd);
            }
        });
    });
    return hwnd;
}

QPoint GlobalPoint(HWND parent, LONG x, LONG y)
{
    if (QWidget* widget = WidgetOf(parent)) {
        return widget->mapToGlobal(QtPointFromWindow(*widget, POINTL{x, y}));
    }
    return QtPointFromDesktop(POINTL{x, y});
}

// Where the popup's corner goes so that `item` lies under `point`: the
// point inside the item, at its middle height, as a click there chooses it.
QPoint CornerPuttingItemAt(QMenu& popup, QAction* item, const QPoint& point)
{
    const QRect rect = popup.actionGeometry(item);
    if (rect.isEmpty()) {
        return point;
    }
    return point - QPoint(rect.left() + std::min(rect.width(), rect.height()) / 2, rect.center().y());
}

}  // namespace

MRESULT MenuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (const std::optional<MRESULT> answer = AnswerItemMessage(hwnd, msg, mp1, mp2)) {
        return *answer;
    }
    switch (msg) {
    case MM_SELECTITEM: {
        MenuParts* parts = MenuPartsOf(hwnd);
        QAction* action = MenuItemAction(hwnd, SHORT1FROMMP(mp1), false);
        if (parts == nullptr || !parts->bar || action == nullptr) {
            return FALSE;
        }
        parts->bar->setActiveAction(action);
        return TRUE;
    }
    case WM_ADJUSTWINDOWPOS: {
        // The toolbar's height for the width offered.
        MenuParts* parts = MenuPartsOf(hwnd);
        auto* swp = static_cast<SWP*>(PVOIDFROMMP(mp1));
        if (parts == nullptr || !parts->row || swp == nullptr) {
            return FALSE;
        }
        swp->cy = ToolbarRowHeight(parts->row);
        return TRUE;
    }
    case WM_DESTROY:
        // Deleted now: the layer's loop runs no Qt deferred deletion, and
        // procedures never run inside the menu's own event handling.
        if (MenuParts* parts = MenuPartsOf(hwnd); parts && parts->popup) {
            delete parts->popup.data();
        }
        AllMenuParts().erase(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace layer

HWND WinLoadMenu(HWND owner, HMODULE /*module*/, ULONG id)
{
    const MenuTemplate* menuTemplate = layer::FindMenuTemplate(id);
    if (menuTemplate == nullptr || (owner != HWND_DESKTOP && layer::Find(owner) == nullptr)) {
        return NULLHANDLE;
    }
    layer::PrepareQueuedCalls();
    switch (menuTemplate->kind) {
    case MenuKind::ActionBar:
        if (layer::IsFrame(owner) && WinWindowFromID(owner, FID_MENU) == NULLHANDLE) {
            return layer::LoadMenuBar(owner, *menuTemplate);
        }
        return layer::LoadPopup(owner, *menuTemplate);
    case MenuKind::Toolbar:
        return owner == HWND_DESKTOP ? NULLHANDLE : layer::LoadToolbar(owner, *menuTemplate);
    case MenuKind::Popup:
    default:
        return layer::LoadPopup(owner, *menuTemplate);
    }
}

BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG item, ULONG options)
{
    layer::MenuParts* parts = layer::MenuPartsOf(menu);
    layer::Window* window = layer::Find(menu);
    if (parts == nullptr || !parts->popup || window == nullptr) {
        return FALSE;
    }
    window->owner = owner;
    WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(window->id)), MPFROMLONG(menu));
    QAction* under = (options & PU_POSITIONONITEM)
                         ? layer::MenuItemAction(menu, static_cast<USHORT>(item), false)
                         : nullptr;
    const QPoint point = layer::GlobalPoint(parent, x, y);
    if (under != nullptr) {
        parts->popup->popup(layer::CornerPuttingItemAt(*parts->popup, under, point));
        parts->popup->setActiveAction(under);
    } else {
        parts->popup->popup(point);
    }
    return TRUE;
}
