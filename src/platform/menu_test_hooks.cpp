#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

#include "platform/menus_internal.h"
#include "platform/test_hooks_menus.h"
#include "platform/window_system.h"

namespace {

// The menu the item shows in: its submenu's parent menu or the popup.
QMenu* ContainerOf(HWND menu, QAction* action)
{
    for (QObject* object : action->associatedObjects()) {
        if (auto* container = qobject_cast<QMenu*>(object); container && container->menuAction() != action) {
            return container;
        }
    }
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    return parts ? parts->popup.data() : nullptr;
}

void Click(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

namespace testhooks {

bool ClickMenuItem(HWND menu, USHORT id)
{
    QAction* action = layer::MenuItemAction(menu, id, true);
    if (action == nullptr) {
        return false;
    }
    for (QObject* object : action->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(object)) {
            button->click();
            return true;
        }
    }
    QMenu* container = ContainerOf(menu, action);
    if (container == nullptr) {
        return false;
    }
    const layer::MenuParts* owner = layer::MenuPartsOf(menu);
    const bool shownByProgram = owner != nullptr && owner->popup == container;
    if (container->isVisible() && !shownByProgram) {
        // Opened anew, as a user would, so the program sets it up again.
        container->hide();
    }
    if (!container->isVisible()) {
        container->popup(QPoint(0, 0));
    }
    // A user's click comes after the program has set the items up
    // (WM_INITMENU, queued when the menu showed).
    QMSG queued{};
    while (WinPeekMsg(NULLHANDLE, &queued, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(NULLHANDLE, &queued);
    }
    Click(container, container->actionGeometry(action).center());
    // A submenu shown here on its own closes alone when the click chose its
    // item; the popup it belongs to closes with it, as after a real choice.
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    if (parts != nullptr && parts->popup && container != parts->popup && !container->isVisible()) {
        parts->popup->hide();
    }
    return true;
}

std::string ShownMenuLabel(HWND menu, USHORT id)
{
    const QAction* action = layer::MenuItemAction(menu, id, true);
    return action ? action->text().toStdString() : std::string();
}

bool MenuIsShowing(HWND menu, USHORT id)
{
    const layer::Window* window = layer::Find(menu);
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    if (window != nullptr && parts != nullptr && parts->popup && window->id == id) {
        return parts->popup->isVisible();
    }
    const QMenu* submenu = layer::SubmenuOf(menu, id);
    return submenu != nullptr && submenu->isVisible();
}

int MenuBarHeight(HWND menu)
{
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    if (parts == nullptr || !parts->bar) {
        return 0;
    }
    const QWidget* holder = layer::WidgetOf(menu);
    return holder != nullptr && holder->isVisible() ? holder->height() : 0;
}

}  // namespace testhooks
