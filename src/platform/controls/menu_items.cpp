// The item messages every menu window answers: texts, attributes, and
// querying, inserting and deleting items.  Items are found by their id, in
// submenus too when the message asks for it.
#include <QAction>
#include <QMenu>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>

#include <cstring>

#include "platform/dialogs/dialog_internal.h"
#include "platform/windows/lasting.h"
#include "platform/controls/menus_internal.h"
#include "platform/graphics/bitmaps_internal.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// Searches the whole level before going down, so when an id occurs twice, an item on this level
// wins over one in a submenu. Submenus are then searched depth first, in menu order.
QAction* FindIn(const QList<QAction*>& actions, USHORT id, bool deep)
{
    for (QAction* action : actions) {
        // A separator carries no id, and its unset data reads as 0, so without this test a search
        // for id 0 would stop at one.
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

// Only attributes named in `mask` change: mask MIA_CHECKED with values 0 unchecks the item and
// leaves its enabled state alone. Naming MIA_CHECKED makes the item checkable even when the value
// clears it.
void SetAttributes(QAction* action, USHORT mask, USHORT values)
{
    if (mask & MIA_DISABLED) {
        action->setEnabled(!(values & MIA_DISABLED));
    }
    if (mask & MIA_CHECKED) {
        action->setCheckable(true);
        action->setChecked(values & MIA_CHECKED);
    }
}

// Lengths are in CP932 bytes without the terminator. With no buffer or a size of 0 the full length
// comes back and nothing is written, which also keeps `bufferSize - 1u` from wrapping.
MRESULT QueryItemText(QAction* action, USHORT bufferSize, char* buffer)
{
    const QByteArray text = MenuItemText(action);
    if (buffer == nullptr || bufferSize == 0) {
        return text.size();
    }
    // One byte is held back for the terminator: a buffer of 6 leaves a limit of 5 bytes for the
    // text.
    const std::string_view kept = CutToCharacters(std::string_view(text.constData(), text.size()), bufferSize - 1u);
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
    return kept.size();
}

// The menu or menu bar the item shows in: the top of `menu` or a submenu.
QWidget* ContainerOf(const MenuParts& parts, QAction* action)
{
    if (TopActions(parts).contains(action)) {
        return parts.bar ? static_cast<QWidget*>(parts.bar.data()) : parts.popup.data();
    }
    for (QObject* object : action->associatedObjects()) {
        // The menu that the action opens is passed over, since the one wanted is the menu listing
        // the action.
        if (auto* menu = qobject_cast<QMenu*>(object); menu && menu->menuAction() != action) {
            return menu;
        }
    }
    return nullptr;
}

// The menu window whose own popup is `submenu`, if it has one.
HWND WindowOfSubmenu(const QMenu* submenu)
{
    for (const auto& [hwnd, parts] : AllMenuParts()) {
        // Menu bars and toolbars have a null popup, so a null `submenu` would match one of them
        // without the first test. Submenus built from a template have no window of their own and
        // give NULLHANDLE.
        if (submenu != nullptr && parts.popup == submenu) {
            return hwnd;
        }
    }
    return NULLHANDLE;
}

// Nothing is written to `item` on failure; on success it is cleared first, so fields not set below
// read as zero.
MRESULT QueryItem(HWND menu, USHORT id, bool deep, MENUITEM* item)
{
    const MenuParts* parts = MenuPartsOf(menu);
    QAction* action = MenuItemAction(menu, id, deep);
    if (parts == nullptr || action == nullptr || item == nullptr) {
        return FALSE;
    }
    const QWidget* container = ContainerOf(*parts, action);
    *item = MENUITEM{};
    // The index is within the item's own menu, separators included, even when a deep search found
    // it in a submenu. A toolbar has no container here and reports 0.
    item->iPosition = static_cast<SHORT>(container ? container->actions().indexOf(action) : 0);
    item->afStyle = action->menu() ? MIS_SUBMENU : MIS_TEXT;
    item->afAttribute = AttributesOf(action);
    item->id = id;
    item->hwndSubMenu = WindowOfSubmenu(action->menu());
    return TRUE;
}

// A submenu's item belongs to its menu, so the menu goes with it.
MRESULT DeleteItem(HWND menu, USHORT id, bool deep)
{
    const MenuParts* parts = MenuPartsOf(menu);
    QAction* action = MenuItemAction(menu, id, deep);
    if (parts == nullptr || action == nullptr) {
        return 0;
    }
    // A QMenu owns its menu action, so deleting the menu removes the item as well. If that menu is
    // the popup of another menu window, the QPointer in that window's parts turns null.
    if (QMenu* submenu = action->menu(); submenu && submenu->menuAction() == action) {
        delete submenu;
    } else {
        delete action;
    }
    // Counts what is left at the top of `menu`, even when the deleted item sat in a submenu.
    return TopActions(*parts).size();
}

QAction* NewItem(HWND menu, QWidget* container, const MENUITEM& item, const char* text)
{
    // MIS_SEPARATOR is tested first and wins over MIS_SUBMENU; the id and text are then dropped,
    // so the separator cannot be found by id later.
    if (item.afStyle & MIS_SEPARATOR) {
        auto* separator = new QAction(container);
        separator->setSeparator(true);
        return separator;
    }
    if (item.afStyle & MIS_SUBMENU) {
        const MenuParts* sub = MenuPartsOf(item.hwndSubMenu);
        // Only a menu window holding a popup can become a submenu; a menu bar, a toolbar or a
        // popup already deleted is refused.
        if (sub == nullptr || !sub->popup) {
            return nullptr;
        }
        // No new action is made: the popup's own menu action becomes the item and takes the id and
        // text given here.
        QAction* action = sub->popup->menuAction();
        action->setData(item.id);
        SetMenuItemText(action, QByteArray(text ? text : ""));
        return action;
    }
    return MakeMenuItem(menu, container, item.id, QByteArray(text ? text : ""));
}

// The toolbar's buttons come from its template only.
MRESULT InsertItem(HWND menu, const MENUITEM* item, const char* text)
{
    const MenuParts* parts = MenuPartsOf(menu);
    // A toolbar has neither bar nor popup, so its container is null and the insertion ends in
    // MIT_ERROR.
    QWidget* container = parts == nullptr ? nullptr
                         : parts->bar     ? static_cast<QWidget*>(parts->bar.data())
                                          : parts->popup.data();
    if (container == nullptr || item == nullptr) {
        return static_cast<MRESULT>(MIT_ERROR);
    }
    QAction* action = NewItem(menu, container, *item, text);
    if (action == nullptr) {
        return static_cast<MRESULT>(MIT_ERROR);
    }
    const QList<QAction*> actions = container->actions();
    const bool inside = item->iPosition >= 0 && item->iPosition < actions.size();
    // insertAction with a null "before" appends. With three items, position 1 puts the new one
    // ahead of the old second, while 3 or a negative position puts it last.
    container->insertAction(inside ? actions[item->iPosition] : nullptr, action);
    // Only an item inserted checked becomes one that can be checked.
    SetAttributes(action, MIA_DISABLED | (item->afAttribute & MIA_CHECKED), item->afAttribute);
    return container->actions().indexOf(action);
}

}  // namespace

std::map<HWND, MenuParts>& AllMenuParts() { return Lasting<std::map<HWND, MenuParts>>(); }

// The pointer stays good while other menu windows come and go, as map entries do not move; it dies
// when WM_DESTROY erases this window's entry.
MenuParts* MenuPartsOf(HWND menu)
{
    auto it = AllMenuParts().find(menu);
    return it == AllMenuParts().end() ? nullptr : &it->second;
}

// The list is a copy, so callers may add or delete items while holding it. Once the Qt widget is
// gone its QPointer is null and the list is empty.
QList<QAction*> TopActions(const MenuParts& parts)
{
    if (parts.bar) {
        return parts.bar->actions();
    }
    if (parts.popup) {
        return parts.popup->actions();
    }
    if (parts.row) {
        return parts.row->findChildren<QAction*>();
    }
    return {};
}

QAction* MenuItemAction(HWND menu, USHORT id, bool deep)
{
    const MenuParts* parts = MenuPartsOf(menu);
    return parts ? FindIn(TopActions(*parts), id, deep) : nullptr;
}

QMenu* SubmenuOf(HWND menu, USHORT id)
{
    QAction* action = MenuItemAction(menu, id, true);
    return action ? action->menu() : nullptr;
}

std::optional<MRESULT> AnswerItemMessage(HWND menu, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // These halves have this meaning only where mp1 holds an id: for MM_INSERTITEM it is a
    // pointer, and for MM_QUERYITEMTEXT the high half is a size, so that case searches submenus
    // regardless.
    const USHORT id = SHORT1FROMMP(mp1);
    const bool deep = SHORT2FROMMP(mp1) != 0;
    switch (msg) {
    case MM_SETITEMTEXT: {
        QAction* action = MenuItemAction(menu, id, true);
        if (action == nullptr || PVOIDFROMMP(mp2) == nullptr) {
            return FALSE;
        }
        SetMenuItemText(action, QByteArray(static_cast<const char*>(PVOIDFROMMP(mp2))));
        return TRUE;
    }
    case MM_SETITEMHANDLE: {
        // The item shows a copy: the bitmap may be deleted afterwards.
        QAction* action = MenuItemAction(menu, id, true);
        const QImage* image = BitmapImage(static_cast<HBITMAP>(mp2));
        if (action == nullptr || image == nullptr) {
            return FALSE;
        }
        action->setIcon(QIcon(QPixmap::fromImage(*image)));
        return TRUE;
    }
    case MM_QUERYITEMTEXT: {
        // mp1 low: the id, high: the buffer size.
        QAction* action = MenuItemAction(menu, id, true);
        return action ? QueryItemText(action, SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2)))
                      : 0;
    }
    case MM_SETITEMATTR: {
        QAction* action = MenuItemAction(menu, id, deep);
        if (action == nullptr) {
            return FALSE;
        }
        // mp2 low is the mask and high the new values.
        SetAttributes(action, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return TRUE;
    }
    case MM_QUERYITEMATTR: {
        QAction* action = MenuItemAction(menu, id, deep);
        // Only the attributes asked for come back; a missing item gives 0, just like an item with
        // none of them set.
        return action ? (AttributesOf(action) & SHORT1FROMMP(mp2)) : 0;
    }
    case MM_QUERYITEMCOUNT: {
        const MenuParts* parts = MenuPartsOf(menu);
        return parts ? TopActions(*parts).size() : 0;
    }
    case MM_ISITEMVALID:
        return MenuItemAction(menu, id, deep) != nullptr;
    case MM_QUERYITEM:
        return QueryItem(menu, id, deep, static_cast<MENUITEM*>(PVOIDFROMMP(mp2)));
    case MM_DELETEITEM:
        return DeleteItem(menu, id, deep);
    case MM_INSERTITEM:
        return InsertItem(menu, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)),
                          static_cast<const char*>(PVOIDFROMMP(mp2)));
    default:
        // An empty optional differs from an answer of 0: it lets MenuWindowProc go on to its own
        // cases and the default procedure, while FALSE ends the message here.
        return std::nullopt;
    }
}

}  // namespace layer
