#include "platform/windows/layer_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include "platform/input/drag_drop_internal.h"
#include "platform/graphics/graphics_state.h"
#include "platform/input/input_method_internal.h"
#include "platform/input/key_events.h"
#include "platform/input/mouse_internal.h"
#include "platform/controls/scroll_bar_internal.h"
#include "platform/graphics/text_cursor.h"
#include "platform/windows/window_system.h"

namespace layer {

LayerWidget::LayerWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
{
    // Every window hears the pointer move, not only while a button is held.
    setMouseTracking(true);
}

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
    if (window->settingPosition) {
        // WinSetWindowPos sends WM_SIZE itself, with the size it set: a
        // queued one would arrive with a size that has been changed since.
        return;
    }
    if (!window->sizeQueued) {
        const QSize old = event->oldSize().isValid() ? event->oldSize() : QSize(0, 0);
        window->sizeQueued = true;
        window->sizeFromCx = static_cast<USHORT>(old.width());
        window->sizeFromCy = static_cast<USHORT>(old.height());
        WinPostMsg(hwnd_, WM_SIZE, 0, 0);
    }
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
        NoteCursorDrawn(hwnd_, cursor);
        // An inverting bar, visible on any background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(cursor, Qt::white);
    }
}

// Menu-bar mnemonics (Alt+letter) are Qt shortcuts, taken before the key
// reaches the focus window, so a frame with a menu bar keeps them as long as
// no layer widget accepts QEvent::ShortcutOverride.
void LayerWidget::keyPressEvent(QKeyEvent* event) { TakeKeyEvent(*this, event); }

void LayerWidget::keyReleaseEvent(QKeyEvent* event) { TakeKeyEvent(*this, event); }

// Tab is a key for the window procedure, not a move to the next widget.  When
// a Qt control inside the window has the focus, Tab moves it on as usual.
bool LayerWidget::focusNextPrevChild(bool next)
{
    return HoldsKeyboardFocus(*this) ? false : QWidget::focusNextPrevChild(next);
}

void LayerWidget::mousePressEvent(QMouseEvent* event) { TranslateMouseEvent(hwnd_, *this, *event); }

void LayerWidget::mouseReleaseEvent(QMouseEvent* event) { TranslateMouseEvent(hwnd_, *this, *event); }

void LayerWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    TranslateMouseEvent(hwnd_, *this, *event);
}

void LayerWidget::mouseMoveEvent(QMouseEvent* event) { TranslateMouseEvent(hwnd_, *this, *event); }

// A wheel over a window without bars of its own scrolls with the bars of
// the nearest window around it that has them: over the text, the frame's.
void LayerWidget::wheelEvent(QWheelEvent* event)
{
    for (HWND window = hwnd_; window != NULLHANDLE && window != HWND_DESKTOP;
         window = WinQueryWindow(window, QW_PARENT)) {
        if (TurnFrameScrollBar(window, *event)) {
            event->accept();
            return;
        }
    }
    event->ignore();
}

void LayerWidget::dragEnterEvent(QDragEnterEvent* event) { AnswerDragEnter(hwnd_, *this, *event); }

void LayerWidget::dragMoveEvent(QDragMoveEvent* event) { AnswerDragMove(*event); }

void LayerWidget::dropEvent(QDropEvent* event) { AnswerDrop(hwnd_, *this, *event); }

void LayerWidget::inputMethodEvent(QInputMethodEvent* event)
{
    TranslateInputMethodEvent(hwnd_, *event);
    event->accept();
}

QVariant LayerWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (auto answer = AnswerInputMethodQuery(hwnd_, query)) {
        return *answer;
    }
    return QWidget::inputMethodQuery(query);
}

}  // namespace layer
