// The toolbar menu's row of picture buttons.  The buttons never take the
// keyboard focus, so a click leaves it with the edit window; a click posts
// WM_COMMAND (id, CMDSRC_MENU) to the owner like any menu choice.
#include <QAction>
#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <span>

#include "platform/cp932.h"
#include "platform/controls/menus_internal.h"

namespace layer {
namespace {

// The plain picture a button shows until the program gives it its own.
constexpr int kPictureSize = 16;
// Space around the pictures, above and below the row too.
constexpr int kToolbarPadding = 3;

QPixmap PlainPicture()
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::lightGray);
    return picture;
}

QToolButton* MakeButton(HWND menu, QWidget* row, const MenuItemTemplate& item, const QPixmap& picture)
{
    auto* button = new QToolButton(row);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIconSize(picture.size());
    const int side = kPictureSize + 2 * kToolbarPadding;
    button->setFixedSize(side, side);
    // The button's action carries the id, so items are found alike.
    const char* text = item.text ? item.text : "";
    QAction* action = MakeMenuItem(menu, button, item.id, QByteArray::fromStdString(cp932::FromUtf8(text)));
    action->setIcon(QIcon(picture));
    button->setDefaultAction(action);
    return button;
}

}  // namespace

QWidget* AddToolbarRow(HWND menu, QWidget* holder, const MenuTemplate& menuTemplate)
{
    auto* row = new QWidget(holder);
    // The row covers the window, so it shows the window's background colour.
    row->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QPixmap picture = PlainPicture();
    for (const MenuItemTemplate& item : std::span(menuTemplate.items, menuTemplate.itemCount)) {
        layout->addWidget(MakeButton(menu, row, item, picture));
    }
    layout->addStretch(1);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(row);
    return row;
}

LONG ToolbarRowHeight(const QWidget* row)
{
    int tallest = 0;
    for (const QToolButton* button : row->findChildren<QToolButton*>()) {
        tallest = std::max(tallest, button->iconSize().height());
    }
    return tallest + 2 * kToolbarPadding;
}

}  // namespace layer
