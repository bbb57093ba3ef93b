// Menu templates and the Qt menus made from them.  Qt signals only queue:
// a choice posts WM_COMMAND, and a submenu about to open queues the
// WM_INITMENU that the layer's loop sends to the owner.  Qt cannot hold a
// menu back while the owner answers, so the submenu opens at once and takes
// its item states from that queued call, which runs before Qt sees any
// further input.
#include "platform/menus_internal.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>

#include <span>
#include <vector>

#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/lasting.h"
#include "platform/queued_calls.h"
#include "platform/window_system.h"

namespace layer {
namespace {

const char kTextProperty[] = "tqeText";

constexpr int kPictureSize = 16;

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
    if (window != nullptr && window->owner != NULLHANDLE) {
        WinPostMsg(window->owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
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
    auto* action = new QAction(parent);
    if (item.text == nullptr) {
        action->setSeparator(true);
        return action;
    }
    SetTemplateText(action, item);
    const USHORT id = item.id;
    QObject::connect(action, &QAction::triggered, action, [menu, id] { PostChoice(menu, id); });
    return action;
}

// Adds items[first..] of one level to `container` and returns the index
// after them; an item followed by deeper items becomes a submenu of them.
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

QWidget* AddToolbarRow(HWND menu, QWidget* holder, const MenuTemplate& menuTemplate)
{
    auto* row = new QWidget(holder);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::lightGray);
    for (const MenuItemTemplate& item : std::span(menuTemplate.items, menuTemplate.itemCount)) {
        auto* button = new QToolButton(row);
        button->setFocusPolicy(Qt::NoFocus);
        // The button's action carries the id, so items are found alike.
        QAction* action = MakeItem(menu, button, item);
        action->setIcon(QIcon(picture));
        button->setDefaultAction(action);
        layout->addWidget(button);
    }
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(row);
    return row;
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
