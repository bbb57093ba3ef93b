// The Qt side of menu windows: what each menu window holds, how an item is
// found by its id, the item messages every menu answers, and the toolbar's
// row of buttons.  Private to the layer.
#pragma once

#include <QList>
#include <QPointer>

#include <map>
#include <optional>

#include "platform/menus.h"
#include "platform/messages.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace layer {

inline constexpr char kMenuClass[] = "#menu";

// The Qt objects behind one menu window; one of them is set.
struct MenuParts {
    QPointer<QMenuBar> bar;   // the frame's menu bar, inside the window's widget
    QPointer<QMenu> popup;    // a popup or a system menu, owned here until the window goes
    QPointer<QWidget> row;    // a toolbar's buttons, inside the window's widget
    ULONG choiceMessage = WM_COMMAND;  // what a chosen item posts to the owner
};

// Every menu window's parts, by window.
std::map<HWND, MenuParts>& AllMenuParts();

// The parts of a menu window, or null for any other window.
MenuParts* MenuPartsOf(HWND menu);

// The procedure of every menu window.
MRESULT MenuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The items at the top of the menu, in their order.
QList<QAction*> TopActions(const MenuParts& parts);

// The action of item `id`; submenus are searched when `deep`.  A submenu's
// own item is its menu action.  Null when the menu has no such item.
QAction* MenuItemAction(HWND menu, USHORT id, bool deep);

// The submenu that item `id` opens, or null.
QMenu* SubmenuOf(HWND menu, USHORT id);

// The answer to an MM_* message about items (texts, attributes, querying,
// inserting and deleting), or nothing for any other message.
std::optional<MRESULT> AnswerItemMessage(HWND menu, ULONG msg, MPARAM mp1, MPARAM mp2);

// The template registered under `id`, or null.
const MenuTemplate* FindMenuTemplate(ULONG id);

// Fills a menu bar or a popup with the template's items, wired to the menu
// window `menu`: choices post the window's choice message and opening
// submenus WM_INITMENU to the window's owner.
void AddMenuItems(HWND menu, QMenuBar* bar, const MenuTemplate& menuTemplate);
void AddMenuItems(HWND menu, QMenu* popup, const MenuTemplate& menuTemplate);

// One text item `id` of the menu window `menu`, wired as template items are.
QAction* MakeMenuItem(HWND menu, QObject* parent, USHORT id, const QByteArray& cp932);

// A row of plain picture buttons, one per template item, in `holder`.
QWidget* AddToolbarRow(HWND menu, QWidget* holder, const MenuTemplate& menuTemplate);

// The height the toolbar row needs: its tallest picture and the padding
// above and below.
LONG ToolbarRowHeight(const QWidget* row);

// The item's text as the program set it (CP932) and as Qt shows it.
QByteArray MenuItemText(const QAction* action);
void SetMenuItemText(QAction* action, const QByteArray& cp932);

}  // namespace layer
