// The Qt side of menu windows: what each menu window holds and how an item
// is found by its id.  Private to the layer.
#pragma once

#include <QPointer>

#include "platform/menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace layer {

// The Qt objects behind one menu window; one of them is set.
struct MenuParts {
    QPointer<QMenuBar> bar;   // the frame's menu bar, inside the window's widget
    QPointer<QMenu> popup;    // a popup, owned here until the window goes
    QPointer<QWidget> row;    // a toolbar's buttons, inside the window's widget
};

// The parts of a menu window, or null for any other window.
MenuParts* MenuPartsOf(HWND menu);

// The action of item `id`; submenus are searched when `deep`.  A submenu's
// own item is its menu action.  Null when the menu has no such item.
QAction* MenuItemAction(HWND menu, USHORT id, bool deep);

// The submenu that item `id` opens, or null.
QMenu* SubmenuOf(HWND menu, USHORT id);

// The template registered under `id`, or null.
const MenuTemplate* FindMenuTemplate(ULONG id);

// Fills a menu bar or a popup with the template's items, wired to the menu
// window `menu`: choices post WM_COMMAND and opening submenus WM_INITMENU
// to the window's owner.
void AddMenuItems(HWND menu, QMenuBar* bar, const MenuTemplate& menuTemplate);
void AddMenuItems(HWND menu, QMenu* popup, const MenuTemplate& menuTemplate);

// A row of plain picture buttons, one per template item, in `holder`.
QWidget* AddToolbarRow(HWND menu, QWidget* holder, const MenuTemplate& menuTemplate);

// The item's text as the program set it (CP932) and as Qt shows it.
QByteArray MenuItemText(const QAction* action);
void SetMenuItemText(QAction* action, const QByteArray& cp932);

}  // namespace layer
