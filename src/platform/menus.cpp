// Menu windows: loading them for their owners, the MM_* messages, and
// popping a menu up.  The menu bar is the frame's FID_MENU control, a
// QMenuBar inside a layer window, so the frame layout gives it its height.
#include "platform/menus.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/lasting.h"
#include "platform/frame_control.h"
#include "platform/menus_internal.h"
#include "platform/queued_calls.h"
#include "platform/window_system.h"

namespace layer {
namespace {

const char kMenuClass[] = "#menu";

// Keyed by menu window: the loaders below add an entry and WM_DESTROY removes it. A std::map keeps
// its elements in place, so a pointer from MenuPartsOf survives other menus being loaded or
// destroyed.
std::map<HWND, MenuParts>& AllParts() { return Lasting<std::map<HWND, MenuParts>>(); }

// The QPointers turn null once Qt deletes their object, so a menu whose widget has gone gives an
// empty list instead of a dangling pointer.
QList<QAction*> TopActions(const MenuParts& parts)
{
    if (parts.bar) {
        return parts.bar->actions();
    }
    if (parts.popup) {
        return parts.popup->actions();
    }
    // Each toolbar action is a child of its button and is not added to the row itself, so the
    // search goes down through the buttons.
    if (parts.row) {
        return parts.row->findChildren<QAction*>();
    }
    return {};
}

// Looks through the whole level before going into submenus, so an id used at both depths finds the
// outer item. Separators are skipped because they carry no data, which would read as id 0.
QAction* FindIn(const QList<QAction*>& actions, USHORT id, bool deep)
{
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    if (deep) {
        for (QAction* action : actions) {
            if (QMenu* submenu = action->menu()) {
                if (QAction* found = FindIn(submenu->actions(), id, true)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

USHORT AttributesOf(const QAction* action)
{
    USHORT attributes = 0;
    if (!action->isEnabled()) {
        attributes |= MIA_DISABLED;
    }
    if (action->isChecked()) {
        attributes |= MIA_CHECKED;
    }
    return attributes;
}

// Only attributes named in the mask change. With mask 0x6000 and values 0x4000 the item is
// disabled and unchecked; with mask 0x2000 and values 0 it is unchecked and its enabled state
// stays.
void SetAttributes(QAction* action, USHORT mask, USHORT values)
{
    if (mask & MIA_DISABLED) {
        action->setEnabled(!(values & MIA_DISABLED));
    }
    if (mask & MIA_CHECKED) {
        // Qt ignores setChecked on an action that is not checkable.
        action->setCheckable(true);
        action->setChecked(values & MIA_CHECKED);
    }
}

// Without a buffer the answer is the full length in bytes, so a caller can ask for the size first.
// With one, it is the count copied without the final null: a 10-byte text and a buffer of 8 give
// 7.
MRESULT QueryItemText(QAction* action, USHORT bufferSize, char* buffer)
{
    const QByteArray text = MenuItemText(action);
    if (buffer == nullptr || bufferSize == 0) {
        return text.size();
    }
    // A size of 0 has returned above; here the unsigned subtraction would wrap and remove the
    // limit.
    const auto length = std::min<std::size_t>(text.size(), bufferSize - 1u);
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
    return length;
}

MRESULT MenuDefaultProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const USHORT id = SHORT1FROMMP(mp1);
    // The high half of mp1 means "search submenus" only for the attribute and validity messages.
    // MM_QUERYITEMTEXT reads it as the buffer size, and both text messages search submenus
    // regardless.
    const bool deep = SHORT2FROMMP(mp1) != 0;
    switch (msg) {
    case MM_SETITEMTEXT: {
        QAction* action = MenuItemAction(hwnd, id, true);
        if (action == nullptr || PVOIDFROMMP(mp2) == nullptr) {
            return FALSE;
        }
        SetMenuItemText(action, QByteArray(static_cast<const char*>(PVOIDFROMMP(mp2))));
        return TRUE;
    }
    case MM_QUERYITEMTEXT: {
        // mp1 low: the id, high: the buffer size.
        QAction* action = MenuItemAction(hwnd, id, true);
        return action ? QueryItemText(action, SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2)))
                      : 0;
    }
    case MM_SETITEMATTR: {
        QAction* action = MenuItemAction(hwnd, id, deep);
        if (action == nullptr) {
            return FALSE;
        }
        SetAttributes(action, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return TRUE;
    }
    case MM_QUERYITEMATTR: {
        QAction* action = MenuItemAction(hwnd, id, deep);
        // A missing item answers 0, just like an item with none of the asked bits set;
        // MM_ISITEMVALID tells the two apart.
        return action ? (AttributesOf(action) & SHORT1FROMMP(mp2)) : 0;
    }
    case MM_QUERYITEMCOUNT: {
        MenuParts* parts = MenuPartsOf(hwnd);
        // Counts the top level only, separators included.
        return parts ? TopActions(*parts).size() : 0;
    }
    case MM_ISITEMVALID:
        return MenuItemAction(hwnd, id, deep) != nullptr;
    case MM_SELECTITEM: {
        MenuParts* parts = MenuPartsOf(hwnd);
        QAction* action = MenuItemAction(hwnd, id, false);
        if (parts == nullptr || !parts->bar || action == nullptr) {
            return FALSE;
        }
        parts->bar->setActiveAction(action);
        return TRUE;
    }
    case WM_DESTROY:
        if (MenuParts* parts = MenuPartsOf(hwnd); parts && parts->popup) {
            // The popup has no Qt parent, so it must be deleted here, while a bar or row goes with
            // the window's widget. Deferring the deletion lets Qt finish any work on the popup
            // first.
            parts->popup->deleteLater();
        }
        AllParts().erase(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A window with no frame flags does not count as a frame, so an action bar loaded for it becomes a
// popup.
bool IsFrame(HWND hwnd)
{
    const Window* window = Find(hwnd);
    return window != nullptr && window->frameFlags != 0;
}

HWND LoadMenuBar(HWND frame, const MenuTemplate& menuTemplate)
{
    QMenuBar* bar = nullptr;
    const HWND hwnd = CreateFilledFrameControl(frame, kMenuClass, MenuDefaultProc, FID_MENU,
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
    AllParts()[hwnd].bar = bar;
    AddMenuItems(hwnd, bar, menuTemplate);
    // The frame lays out anew now that the bar claims its height.
    WinSendMsg(frame, WM_UPDATEFRAME, 0, 0);
    return hwnd;
}

HWND LoadToolbar(HWND owner, const MenuTemplate& menuTemplate)
{
    const HWND hwnd = CreateLayerWindow(owner, kMenuClass, MenuDefaultProc, 0, nullptr, 0,
                                        QRect(0, 0, 0, 0), owner, menuTemplate.id, nullptr, true);
    if (QWidget* holder = WidgetOf(hwnd)) {
        AllParts()[hwnd].row = AddToolbarRow(hwnd, holder, menuTemplate);
    }
    return hwnd;
}

HWND LoadPopup(HWND owner, const MenuTemplate& menuTemplate)
{
    const HWND hwnd = CreateLayerWindow(HWND_DESKTOP, kMenuClass, MenuDefaultProc, 0, nullptr, 0, QRect(),
                                        owner, menuTemplate.id, nullptr, false);
    auto* popup = new QMenu();
    AllParts()[hwnd].popup = popup;
    AddMenuItems(hwnd, popup, menuTemplate);
    // A popup lives only while shown.
    QObject::connect(popup, &QMenu::aboutToHide, popup, [hwnd] {
        // Queued because a chosen item's signal can follow the hide, and PostChoice still needs
        // this window to find the owner.
        RunFromQueue([hwnd] {
            // The window may already have been destroyed by the time the queued call runs.
            if (Find(hwnd) != nullptr) {
                WinDestroyWindow(hwnd);
            }
        });
    });
    return hwnd;
}

// Layer coordinates count y upwards from the bottom edge, Qt's downwards from the top. In a widget
// 400 high, y = 100 becomes 300 before mapping to the screen.
QPoint GlobalPoint(HWND parent, LONG x, LONG y)
{
    if (QWidget* widget = WidgetOf(parent)) {
        return widget->mapToGlobal(QPoint(x, widget->height() - y));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QPoint(x, (screen ? screen->geometry().height() : 0) - y);
}

}  // namespace

// The pointer belongs to the map and is valid only until the menu's WM_DESTROY.
MenuParts* MenuPartsOf(HWND menu)
{
    auto it = AllParts().find(menu);
    return it == AllParts().end() ? nullptr : &it->second;
}

QAction* MenuItemAction(HWND menu, USHORT id, bool deep)
{
    const MenuParts* parts = MenuPartsOf(menu);
    return parts ? FindIn(TopActions(*parts), id, deep) : nullptr;
}

// Null both when there is no such item and when the item opens no submenu.
QMenu* SubmenuOf(HWND menu, USHORT id)
{
    QAction* action = MenuItemAction(menu, id, true);
    return action ? action->menu() : nullptr;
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
        // A frame holds one menu bar; a further action bar loaded for it falls through to a popup.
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
    // Set before anything is sent or shown: PostChoice and QueueInitMenu read the owner from the
    // window when they run, so this one replaces the owner given at loading.
    window->owner = owner;
    // Sent, not posted, so the owner has set the items up before the popup appears.
    WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(window->id)), MPFROMLONG(menu));
    // Only top-level items can be placed under the point; if the item is not found, the popup
    // opens at the point itself.
    QAction* under = (options & PU_POSITIONONITEM)
                         ? layer::MenuItemAction(menu, static_cast<USHORT>(item), false)
                         : nullptr;
    parts->popup->popup(layer::GlobalPoint(parent, x, y), under);
    return TRUE;
}
