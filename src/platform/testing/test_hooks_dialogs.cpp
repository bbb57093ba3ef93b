// Dialog hooks: mouse input handed to the window system's input path (the
// one QtTest uses), so that modality and disabled widgets apply as they do
// to the user; keys go through the keyboard hooks.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/cp932.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/windows/point_coordinates.h"
#include "platform/testing/test_hooks_dialogs.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/windows/window_system.h"

// Exported by Qt Gui for QtTest: delivers a mouse event as the platform
// would, synchronously.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers modifiers, int timestamp);

namespace {

// Presses and releases the left button `presses` times at `at` of `target`.
void Click(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers, int presses)
{
    QWidget* top = target->window();
    top->winId();  // a hidden top level gets its window here
    QWindow* window = top->windowHandle();
    const QPointF local(target->mapTo(top, at));
    const QPointF global(target->mapToGlobal(at));
    // Qt tells a double-click by the time between presses: each call starts
    // far from the last one.
    static int clock = 0;
    clock += 100000;
    for (int press = 0; press < presses; ++press) {
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            modifiers, ++clock);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            modifiers, ++clock);
    }
}

template <typename Part>
Part* PartOf(HWND hwnd)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    return widget ? widget->findChild<Part*>() : nullptr;
}

bool ClickItem(HWND list, int index, Qt::KeyboardModifiers modifiers, int presses)
{
    auto* view = PartOf<QListWidget>(list);
    QListWidgetItem* item = view ? view->item(index) : nullptr;
    if (item == nullptr) {
        return false;
    }
    if (!view->viewport()->rect().contains(view->visualItemRect(item))) {
        view->scrollToItem(item);
    }
    Click(view->viewport(), view->visualItemRect(item).center(), modifiers, presses);
    return true;
}

Qt::KeyboardModifiers ModifiersOf(testhooks::ClickModifier modifier)
{
    switch (modifier) {
    case testhooks::ClickModifier::Ctrl:
        return Qt::ControlModifier;
    case testhooks::ClickModifier::Shift:
        return Qt::ShiftModifier;
    case testhooks::ClickModifier::None:
        break;
    }
    return Qt::NoModifier;
}

}  // namespace

namespace testhooks {

bool ClickListItem(HWND list, int index, ClickModifier modifier)
{
    return ClickItem(list, index, ModifiersOf(modifier), 1);
}

bool DoubleClickListItem(HWND list, int index) { return ClickItem(list, index, Qt::NoModifier, 2); }

bool OpenComboBoxList(HWND box) { return layer::OpenComboBoxList(box); }

bool PressEnterInList(HWND list)
{
    return PartOf<QListWidget>(list) != nullptr && SendKey(list, {"Return", ""});
}

bool ClickButton(HWND button)
{
    auto* pushButton = PartOf<QAbstractButton>(button);
    if (pushButton == nullptr) {
        return false;
    }
    Click(pushButton, pushButton->rect().center(), Qt::NoModifier, 1);
    return true;
}

void ClickWindow(HWND hwnd, LONG x, LONG y)
{
    if (QWidget* widget = layer::WidgetOf(hwnd)) {
        Click(widget, layer::QtPointFromWindow(*widget, {x, y}), Qt::NoModifier, 1);
    }
}

int ListScrollWidth(HWND list)
{
    auto* view = PartOf<QListWidget>(list);
    if (view == nullptr) {
        return 0;
    }
    view->doItemsLayout();
    return view->horizontalScrollBar()->maximum();
}

bool ControlIsEnabled(HWND control)
{
    QWidget* widget = layer::WidgetOf(control);
    QWidget* working = widget && widget->focusProxy() ? widget->focusProxy() : widget;
    return working != nullptr && working->isEnabled();
}

bool WindowIsActive(HWND hwnd)
{
    const QWidget* widget = layer::WidgetOf(hwnd);
    return widget != nullptr && QApplication::activeWindow() == widget->window();
}

std::vector<std::string> EntryFieldContextMenuItems(HWND field)
{
    std::vector<std::string> items;
    QWidget* widget = layer::WidgetOf(field);
    auto* edit = widget ? widget->findChild<QLineEdit*>() : nullptr;
    if (edit == nullptr) {
        return items;
    }
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            items.push_back(cp932::FromUtf8(action->text().toStdString()));
        }
    }
    return items;
}

}  // namespace testhooks
