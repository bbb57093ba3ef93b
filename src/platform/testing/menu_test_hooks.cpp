/*
 * Drives menus, menu bars, toolbars and system menus as a user would, and reports what they show.
 * A menu handle is resolved through the layer's lookups to its parts, an action or a Qt menu, and
 * a failed lookup gives false, zero or an empty result. Item clicks are sent straight to the
 * widget once the queued messages have run, while the system menu key and clicks on windows enter
 * through Qt's window-system entries. The system menu functions find the commands menu first and
 * then go the way of ordinary menus.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QImage>
#include <QPixmap>

#include <QWindow>

#include "platform/cp932.h"
#include "platform/controls/menus_internal.h"
#include "platform/system_menu.h"
#include "platform/testing/test_hooks_menus.h"
#include "platform/mouse.h"
#include "platform/windows/point_coordinates.h"
#include "platform/windows/window_system.h"

// Qt's own entries for input from the window system, exported for its test
// library: shortcuts and context menus are taken only on this path.
void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                       const QString& text, bool autoRepeat, ushort count);
// `state` holds the buttons down after the event and `button` the one that changed, so a release
// passes Qt::NoButton as the state.
void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                         Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers modifiers,
                         int timestamp);

namespace {

// The menu window holding the commands of the window's system menu.
HWND SystemCommandsMenu(HWND window)
{
    // Two lookups: the FID_SYSMENU child of the window, then the SC_SYSMENU window inside it.
    // Callers pass the result on unchecked and test the parts or action they get from it.
    return WinWindowFromID(WinWindowFromID(window, FID_SYSMENU), SC_SYSMENU);
}

// The window's top level, made the active window as a user's click would.
QWindow* ActiveTopLevel(HWND window)
{
    QWidget* widget = layer::WidgetOf(window);
    if (widget == nullptr) {
        return nullptr;
    }
    QWidget* topLevel = widget->window();
    // Asking for the id creates the native window; without it windowHandle() is null for a top
    // level that was never shown.
    topLevel->winId();
    QApplication::setActiveWindow(topLevel);
    return topLevel->windowHandle();
}

// The menu the item shows in: its submenu's parent menu or the popup.
QMenu* ContainerOf(HWND menu, QAction* action)
{
    for (QObject* object : action->associatedObjects()) {
        // The item of a submenu is that submenu's own menuAction, so a QMenu whose menuAction is
        // this very action is the submenu itself and not the menu the item stands in.
        if (auto* container = qobject_cast<QMenu*>(object); container && container->menuAction() != action) {
            return container;
        }
    }
    // No parent menu holds the action, so it can only show in the handle's own popup. The result
    // is null when there is no such popup, and callers must test for that.
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    return parts ? parts->popup.data() : nullptr;
}

// Dispatches until the queue is empty, for all windows, since neither a window nor a message range
// is given. Messages posted by the handlers it runs are dispatched too.
void RunQueuedMessages()
{
    QMSG queued{};
    while (WinPeekMsg(NULLHANDLE, &queued, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(NULLHANDLE, &queued);
    }
}

// Sends both halves of a left click directly to the widget, before returning. The release names no
// button as still held, because the left one is up by then.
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

// A toolbar item is clicked through its button; any other item has its menu opened where needed
// and is clicked at its place in it. True means that the click was delivered, not that a command
// ran: a disabled item swallows it.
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
    // The menu's own popup, when it is already up, was opened by the program and stays as it is.
    // Other containers are submenus, which are closed and opened again.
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
    RunQueuedMessages();
    // The item's place is read only after the messages have run, since a WM_INITMENU handler may
    // change texts or items and so move it.
    Click(container, container->actionGeometry(action).center());
    // A submenu shown here on its own closes alone when the click chose its
    // item; the popup it belongs to closes with it, as after a real choice.
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    if (parts != nullptr && parts->popup && container != parts->popup && !container->isVisible()) {
        parts->popup->hide();
    }
    return true;
}

bool OpenSubmenu(HWND menu, USHORT id)
{
    QMenu* submenu = layer::SubmenuOf(menu, id);
    if (submenu == nullptr) {
        return false;
    }
    // popup() on a menu that is already visible would not announce it as about to show, so the
    // program would get no chance to set its items up.
    submenu->hide();
    submenu->popup(QPoint(0, 0));
    RunQueuedMessages();
    // Asked after the messages have run, so a submenu that a handler closed again counts as not
    // opened.
    return submenu->isVisible();
}

std::vector<USHORT> ShownSubmenuItems(HWND menu, USHORT id)
{
    std::vector<USHORT> items;
    if (const QMenu* submenu = layer::SubmenuOf(menu, id)) {
        for (const QAction* action : submenu->actions()) {
            // Separators keep their place in the list as 0: item 101, a separator and item 102
            // give 101, 0, 102. An action whose data holds no number gives 0 as well.
            items.push_back(action->isSeparator() ? USHORT{0} : static_cast<USHORT>(action->data().toUInt()));
        }
    }
    return items;
}

// The label is the action's text in UTF-8, with the '&' that marks a mnemonic still in it. An
// empty string stands for a missing item as well as for an empty label.
std::string ShownMenuLabel(HWND menu, USHORT id)
{
    const QAction* action = layer::MenuItemAction(menu, id, true);
    return action ? action->text().toStdString() : std::string();
}

bool MenuIsShowing(HWND menu, USHORT id)
{
    const layer::Window* window = layer::Find(menu);
    const layer::MenuParts* parts = layer::MenuPartsOf(menu);
    // `id` may name the menu window itself, when it has a popup, or one of its submenus. The
    // window's own id is tried first, so a submenu of the same number is not looked at then.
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
    // The height is that of the widget holding the bar. A bar inside a hidden window counts as 0
    // too, since isVisible() is false while an ancestor is hidden.
    return holder != nullptr && holder->isVisible() ? holder->height() : 0;
}

std::vector<std::pair<USHORT, std::string>> SystemMenuItems(HWND window)
{
    std::vector<std::pair<USHORT, std::string>> items;
    const layer::MenuParts* parts = layer::MenuPartsOf(SystemCommandsMenu(window));
    if (parts == nullptr) {
        return items;
    }
    for (const QAction* action : layer::TopActions(*parts)) {
        // Separators are left out here, unlike in ShownSubmenuItems, so positions in this list are
        // not positions in the menu.
        if (!action->isSeparator()) {
            items.emplace_back(static_cast<USHORT>(action->data().toUInt()),
                               cp932::ToUtf8(layer::MenuItemText(action).toStdString()));
        }
    }
    return items;
}

// The system menu need not be open: ClickMenuItem pops it up when it is hidden.
bool ClickSystemMenuItem(HWND window, USHORT id) { return ClickMenuItem(SystemCommandsMenu(window), id); }

void PressSystemMenuKey(HWND window)
{
    if (QWindow* topLevel = ActiveTopLevel(window)) {
        // The release follows the press, so that Space is not left held down for later input.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            qt_handleKeyEvent(topLevel, type, Qt::Key_Space, Qt::AltModifier, QStringLiteral(" "), false, 1);
        }
    }
}

void ClickWindow(HWND window, int button, LONG x, LONG y)
{
    QWidget* widget = layer::WidgetOf(window);
    QWindow* topLevel = ActiveTopLevel(window);
    if (widget == nullptr || topLevel == nullptr) {
        return;
    }
    // 2 is the right button; every other number clicks with the left one.
    const Qt::MouseButton qtButton = button == 2 ? Qt::RightButton : Qt::LeftButton;
    const QPoint local = widget->mapTo(widget->window(), QPoint(x, widget->height() - y));
    const QPointF global(widget->window()->mapToGlobal(local));
    // The event goes to the top level's native window with a point in that window's coordinates,
    // and Qt picks the receiver. A child lying over the point, or a modal dialog, therefore
    // affects this click as it does a real one.
    qt_handleMouseEvent(topLevel, QPointF(local), global, qtButton, qtButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, 0);
    qt_handleMouseEvent(topLevel, QPointF(local), global, Qt::NoButton, qtButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, 0);
}

void ClickAtPointer()
{
    POINTL pointer{};
    WinQueryPointerPos(HWND_DESKTOP, &pointer);
    const QPoint global = layer::QtPointFromDesktop(pointer);
    // An open popup takes all mouse input, even outside its own area, so it comes before the
    // window under the pointer. The local point may then lie outside the target, which is how a
    // click beside a menu closes it.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) {
        target = QApplication::topLevelAt(global);
    }
    if (target == nullptr || target->windowHandle() == nullptr) {
        return;
    }
    const QPointF local(target->mapFromGlobal(global));
    qt_handleMouseEvent(target->windowHandle(), local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, 0);
    qt_handleMouseEvent(target->windowHandle(), local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, 0);
}

// SC_SYSMENU is the id by which the commands menu was found, so MenuIsShowing answers for its own
// popup when it has one.
bool SystemMenuIsShowing(HWND window) { return MenuIsShowing(SystemCommandsMenu(window), SC_SYSMENU); }

int QtMenuCount(bool shownOnly)
{
    int count = 0;
    // allWidgets() also holds hidden widgets and those without a parent, so with shownOnly false,
    // menus that were closed but not deleted are counted.
    for (const QWidget* widget : QApplication::allWidgets()) {
        if (qobject_cast<const QMenu*>(widget) != nullptr && (!shownOnly || widget->isVisible())) {
            ++count;
        }
    }
    return count;
}

std::vector<RECTL> ToolbarButtonRects(HWND toolbar)
{
    std::vector<RECTL> rects;
    const layer::MenuParts* parts = layer::MenuPartsOf(toolbar);
    const QWidget* holder = layer::WidgetOf(toolbar);
    if (parts == nullptr || !parts->row || holder == nullptr) {
        return rects;
    }
    // The buttons come in the order of the object tree, which need not be their order on screen,
    // and hidden ones are included.
    for (const QToolButton* button : parts->row->findChildren<QToolButton*>()) {
        const QRect r(button->mapTo(holder, QPoint(0, 0)), button->size());
        // QRect's right() and bottom() are the last pixels inside, while the RECTL's right and top
        // lie one past them, counted from the bottom. In a holder 30 high, a button at (10, 4) of
        // size 24 by 22 has right() 33 and bottom() 25, which gives left 10, bottom 4, right 34,
        // top 26.
        rects.push_back(RECTL{r.left(), holder->height() - r.bottom() - 1, r.right() + 1, holder->height() - r.top()});
    }
    return rects;
}

std::uint32_t ShownPixel(HWND window, LONG x, LONG y)
{
    QWidget* widget = layer::WidgetOf(window);
    if (widget == nullptr) {
        return 0;
    }
    // grab() renders the widget and its children anew, so the pixel is what they would paint now,
    // even if the screen still shows something older.
    const QImage shown = widget->grab().toImage();
    // Row 0 is the bottom one: in a widget 50 high, y = 0 reads image row 49. The point must lie
    // inside the widget.
    return shown.pixel(x, widget->height() - 1 - y);
}

}  // namespace testhooks
