#include "platform/layer_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>

#include "platform/graphics_state.h"
#include "platform/text_cursor.h"
#include "platform/window_system.h"

namespace layer {

LayerWidget::LayerWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

HWND WindowOfWidget(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* layerWidget = dynamic_cast<const LayerWidget*>(widget)) {
            return layerWidget->handle();
        }
    }
    return NULLHANDLE;
}

void LayerWidget::resizeEvent(QResizeEvent* event)
{
    Window* window = Find(hwnd_);
    if (window == nullptr) {
        return;
    }
    if (window->classStyle & CS_SIZEREDRAW) {
        window->invalid = true;
    }
    const QSize old = event->oldSize().isValid() ? event->oldSize() : QSize(0, 0);
    WinPostMsg(hwnd_, WM_SIZE, MPFROM2SHORT(old.width(), old.height()),
               MPFROM2SHORT(event->size().width(), event->size().height()));
}

void LayerWidget::moveEvent(QMoveEvent* /*event*/)
{
    // Moving a top-level window moves its children on the screen too; those
    // whose class asks to hear of it are told.
    std::vector<HWND> moved{hwnd_};
    if (isWindow()) {
        const std::vector<HWND> children = ChildrenOf(hwnd_);
        moved.insert(moved.end(), children.begin(), children.end());
    }
    for (HWND hwnd : moved) {
        Window* window = Find(hwnd);
        if (window && (window->classStyle & CS_MOVENOTIFY)) {
            WinPostMsg(hwnd, WM_MOVE, 0, 0);
        }
    }
}

void LayerWidget::closeEvent(QCloseEvent* event)
{
    // The program decides whether it closes: the window manager's close
    // button becomes WM_CLOSE, as any other close request does.
    event->ignore();
    WinPostMsg(hwnd_, WM_CLOSE, 0, 0);
}

void LayerWidget::focusInEvent(QFocusEvent* /*event*/)
{
    WinPostMsg(hwnd_, WM_SETFOCUS, 0, TRUE);
}

void LayerWidget::focusOutEvent(QFocusEvent* /*event*/)
{
    const HWND other = WindowOfWidget(QApplication::focusWidget());
    WinPostMsg(hwnd_, WM_SETFOCUS, other, FALSE);
}

void LayerWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (QImage* image = BackingImage(hwnd_)) {
        painter.drawImage(event->rect(), *image, event->rect());
    }
    QRect cursor;
    if (CursorToDraw(hwnd_, &cursor)) {
        // An inverting bar, visible on any background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(cursor, Qt::white);
    }
}

}  // namespace layer
