// System menus.  Qt cannot change the window manager's own window menu, so
// each frame and dialog keeps a menu of its own that the program edits with
// MM_* messages and the user opens from the keyboard or the mouse.  Opening
// it only shows a Qt menu; choices are queued as WM_SYSCOMMAND.
#include "platform/controls/system_menu_internal.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include "platform/cp932.h"
#include "platform/controls/menus_internal.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

struct SystemItem {
    USHORT id;
    const char* text;  // UTF-8
    bool framesOnly;   // dialogs keep their size and state
};

constexpr SystemItem kSystemItems[] = {
    {SC_RESTORE, "元に戻す(~R)", true},     {SC_MOVE, "移動(~M)", false},
    {SC_SIZE, "サイズ変更(~S)", true},      {SC_MINIMIZE, "最小化(~N)", true},
    {SC_MAXIMIZE, "最大化(~X)", true},      {SC_CLOSE, "閉じる(~C)\tAlt+F4", false},
};

QMenu* CommandsOf(HWND window) { return SubmenuOf(WinWindowFromID(window, FID_SYSMENU), SC_SYSMENU); }

void ShowCommands(HWND window, QPoint global)
{
    if (QMenu* commands = CommandsOf(window)) {
        commands->popup(global);
    }
}

void OfferToTheUser(HWND window, QWidget* widget)
{
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), widget);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, widget,
                     [window, widget] { ShowCommands(window, widget->mapToGlobal(QPoint(0, 0))); });
    // A right click that no child took: the frame's status strip, a dialog's
    // background.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [window, widget](QPoint at) {
        if (widget->childAt(at) == nullptr) {
            ShowCommands(window, widget->mapToGlobal(at));
        }
    });
}

}  // namespace

HWND CreateSystemMenu(HWND window)
{
    const Window* owner = Find(window);
    if (owner == nullptr) {
        return NULLHANDLE;
    }
    const bool isFrame = owner->frameFlags != 0;
    const HWND menu = CreateLayerWindow(window, kMenuClass, MenuWindowProc, 0, nullptr, 0, QRect(), window,
                                        FID_SYSMENU, nullptr, false);
    const HWND commandsMenu = CreateLayerWindow(menu, kMenuClass, MenuWindowProc, 0, nullptr, 0, QRect(),
                                                window, SC_SYSMENU, nullptr, false);
    if (menu == NULLHANDLE || commandsMenu == NULLHANDLE) {
        return NULLHANDLE;
    }
    auto* top = new QMenu();
    auto* commands = new QMenu();
    AllMenuParts()[menu].popup = top;
    MenuParts& commandParts = AllMenuParts()[commandsMenu];
    commandParts.popup = commands;
    commandParts.choiceMessage = WM_SYSCOMMAND;
    QAction* opener = commands->menuAction();
    opener->setData(SC_SYSMENU);
    top->addAction(opener);
    for (const SystemItem& item : kSystemItems) {
        QAction* action = MakeMenuItem(commandsMenu, commands, item.id,
                                       QByteArray::fromStdString(cp932::FromUtf8(item.text)));
        action->setEnabled(isFrame || !item.framesOnly);
        commands->addAction(action);
    }
    if (QWidget* widget = WidgetOf(window)) {
        OfferToTheUser(window, widget);
    }
    return menu;
}

}  // namespace layer
