// Menu templates and the Qt menus made from them.  Qt signals only queue:
// a choice posts WM_COMMAND (WM_SYSCOMMAND from a system menu), and a submenu about to open queues the
// WM_INITMENU that the layer's loop sends to the owner.  Qt cannot hold a
// menu back while the owner answers, so the submenu opens at once and takes
// its item states from that queued call, which runs before Qt sees any
// further input.
#include "platform/controls/menus_internal.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <span>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/windows/lasting.h"
#include "platform/windows/queued_calls.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

const char kTextProperty[] = "tqeText";

std::span<const MenuTemplate>& Templates() { return Lasting<std::span<const MenuTemplate>>(); }

// "~" marks the mnemonic; Qt marks it with "&", so a plain "&" is doubled.
QString QtLabel(const QByteArray& cp932)
{
    const QString text = QString::fromStdString(cp932::ToUtf8(cp932.toStdString()));
    QString label;
    for (QChar c : text) {
        if (c == u'&') {
            label += u"&&";
        } else if (c == u'~') {
            label += u'&';
        } else {
            label += c;
        }
    }
    return label;
}

void PostChoice(HWND menu, USHORT id)
{
    const Window* window = Find(menu);
    const MenuParts* parts = MenuPartsOf(menu);
    if (window != nullptr && parts != nullptr && window->owner != NULLHANDLE) {
        WinPostMsg(window->owner, parts->choiceMessage, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
}

void QueueInitMenu(HWND menu, USHORT id)
{
    RunFromQueue([menu, id] {
        const Window* window = Find(menu);
        if (window != nullptr && window->owner != NULLHANDLE) {
            WinSendMsg(window->owner, WM_INITMENU, MPFROMSHORT(id), MPFROMLONG(menu));
        }
    });
}

void SetTemplateText(QAction* action, const MenuItemTemplate& item)
{
    action->setData(item.id);
    SetMenuItemText(action, QByteArray::fromStdString(cp932::FromUtf8(item.text)));
}

QAction* MakeItem(HWND menu, QObject* parent, const MenuItemTemplate& item)
{
    if (item.text == nullptr) {
        auto* separator = new QAction(parent);
        separator->setSeparator(true);
        return separator;
    }
    return MakeMenuItem(menu, parent, item.id, QByteArray::fromStdString(cp932::FromUtf8(item.text)));
}

// Adds items[first..] of one level to `container` and returns the index
// after them; an item followed by deeper items opens a submenu of them.
template <typename Container>
std::size_t AddLevel(HWND menu, Container* container, std::span<const MenuItemTemplate> items,
                     std::size_t first, std::uint8_t level)
{
    std::size_t i = first;
    while (i < items.size() && items[i].level == level) {
        const MenuItemTemplate& item = items[i++];
        if (i == items.size() || items[i].level <= level || item.text == nullptr) {
            container->addAction(MakeItem(menu, container, item));
            continue;
        }
        auto* submenu = new QMenu(container);
        QAction* action = submenu->menuAction();
        SetTemplateText(action, item);
        const USHORT id = item.id;
        QObject::connect(submenu, &QMenu::aboutToShow, submenu, [menu, id] { QueueInitMenu(menu, id); });
        i = AddLevel(menu, submenu, items, i, items[i].level);
        container->addAction(action);
    }
    return i;
}

template <typename Container>
void AddAll(HWND menu, Container* container, const MenuTemplate& menuTemplate)
{
    PrepareQueuedCalls();
    const std::span<const MenuItemTemplate> items(menuTemplate.items, menuTemplate.itemCount);
    std::size_t next = 0;
    while (next < items.size()) {
        next = AddLevel(menu, container, items, next, items[next].level);
    }
}

}  // namespace

const MenuTemplate* FindMenuTemplate(ULONG id)
{
    for (const MenuTemplate& menuTemplate : Templates()) {
        if (menuTemplate.id == id) {
            return &menuTemplate;
        }
    }
    return nullptr;
}

void AddMenuItems(HWND menu, QMenuBar* bar, const MenuTemplate& menuTemplate)
{
    AddAll(menu, bar, menuTemplate);
}

void AddMenuItems(HWND menu, QMenu* popup, const MenuTemplate& menuTemplate)
{
    AddAll(menu, popup, menuTemplate);
}

QAction* MakeMenuItem(HWND menu, QObject* parent, USHORT id, const QByteArray& cp932)
{
    auto* action = new QAction(parent);
    action->setData(id);
    SetMenuItemText(action, cp932);
    QObject::connect(action, &QAction::triggered, action, [menu, id] { PostChoice(menu, id); });
    return action;
}

QByteArray MenuItemText(const QAction* action) { return action->property(kTextProperty).toByteArray(); }

void SetMenuItemText(QAction* action, const QByteArray& cp932)
{
    action->setProperty(kTextProperty, cp932);
    action->setText(QtLabel(cp932));
}

}  // namespace layer

void PlatformRegisterMenuTemplates(const MenuTemplate* templates, std::size_t count)
{
    layer::Templates() = std::span<const MenuTemplate>(templates, count);
}
