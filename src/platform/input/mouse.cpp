// Mouse messages from Qt mouse events, the capture and the pointer position.
// Clicks and drags are told apart here, since Qt reports only presses,
// moves and releases.
#include "platform/mouse.h"
#include "platform/windows/lasting.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include "platform/input/key_translation.h"
#include "platform/windows/layer_widget.h"
#include "platform/input/mouse_internal.h"
#include "platform/windows/point_coordinates.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// The button held since a press in a window, until its release.
struct HeldButton {
    HWND window = NULLHANDLE;
    Qt::MouseButton button = Qt::NoButton;
    // Qt widget coordinates, kept so that the drag distance is measured in the same units as later
    // moves.
    QPoint pressedAt;
    POINTL pressedPoint{0, 0};  // the same in the window's coordinates
    bool dragging = false;
};

struct MouseState {
    HeldButton held;
    // Only a handle, which can outlast its window; PointerWindow() checks it before handing it
    // out.
    HWND pointerWindow = NULLHANDLE;
    std::optional<QPoint> injectedPosition;
};

MouseState& M()
{
    return layer::Lasting<MouseState>();
}

struct ButtonMessages {
    ULONG down;
    ULONG up;
    ULONG doubleClick;
    ULONG click;
};

// Buttons other than left and right give nothing, so their presses and releases post no message
// and leave the held button as it was.
std::optional<ButtonMessages> MessagesOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return ButtonMessages{WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK, WM_BUTTON1CLICK};
    case Qt::RightButton:
        return ButtonMessages{WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2DBLCLK, WM_BUTTON2CLICK};
    default:
        return std::nullopt;
    }
}

// Each coordinate is cut to 16 bits. A point left of or below the window's origin wraps, -5
// becoming 0xFFFB, so a receiver has to read the halves as signed.
void PostMouse(HWND hwnd, ULONG msg, POINTL at, USHORT flags)
{
    WinPostMsg(hwnd, msg, MPFROM2SHORT(static_cast<USHORT>(at.x), static_cast<USHORT>(at.y)),
               MPFROM2SHORT(0, flags));
}

// The distance is the sum of both axes. With a start distance of 10 and a press at (20,20), a move
// to (24,25) gives 9 and stays a plain move, while (26,25) gives 11 and starts the drag.
void OnMove(HWND hwnd, const QPoint& local, POINTL at, USHORT flags)
{
    HeldButton& held = M().held;
    const bool startsDrag = held.window == hwnd && !held.dragging &&
                            (local - held.pressedAt).manhattanLength() >= QApplication::startDragDistance();
    if (startsDrag) {
        // Set for the right button too: it gets no motion messages, but its release after a drag
        // must not count as a click.
        held.dragging = true;
        // Before the move, so that the move already belongs to the drag; it
        // tells where the drag began, however far the first move went (a
        // fast hand, or moves the window system merged).
        if (held.button == Qt::LeftButton) {
            PostMouse(hwnd, WM_BUTTON1MOTIONSTART, held.pressedPoint, flags);
        }
    }
    PostMouse(hwnd, WM_MOUSEMOVE, at, flags);
}

void OnPress(HWND hwnd, const QMouseEvent& event, POINTL at, USHORT flags)
{
    const auto messages = MessagesOf(event.button());
    if (!messages) {
        return;
    }
    // A double click stands for its second press.
    const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
    PostMouse(hwnd, doubleClick ? messages->doubleClick : messages->down, at, flags);
    // Only one button is tracked. A second button pressed meanwhile replaces the first, whose
    // release then posts its up message and nothing more. A double click is recorded like a press,
    // so its release can still post a click.
    M().held = HeldButton{hwnd, event.button(), event.position().toPoint(), at, false};
}

void OnRelease(HWND hwnd, const QMouseEvent& event, POINTL at, USHORT flags)
{
    const auto messages = MessagesOf(event.button());
    if (!messages) {
        return;
    }
    // The up message goes out first and even when the press was not recorded here; the click or
    // the end of the drag follows it only for the held button.
    PostMouse(hwnd, messages->up, at, flags);
    HeldButton& held = M().held;
    if (held.window != hwnd || held.button != event.button()) {
        return;
    }
    if (!held.dragging) {
        PostMouse(hwnd, messages->click, at, flags);
    } else if (held.button == Qt::LeftButton) {
        PostMouse(hwnd, WM_BUTTON1MOTIONEND, at, flags);
    }
    // Without this reset, moves after the release would still be measured against the old press
    // and could start a drag.
    held = HeldButton{};
}

}  // namespace

void TranslateMouseEvent(HWND hwnd, const QWidget& widget, const QMouseEvent& event)
{
    const QPoint local = event.position().toPoint();
    const POINTL at = WindowPointFromQt(widget, local);
    const USHORT flags = ModifierFlags(event.modifiers().toInt());
    M().pointerWindow = hwnd;
    switch (event.type()) {
    case QEvent::MouseMove:
        OnMove(hwnd, local, at, flags);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        OnPress(hwnd, event, at, flags);
        break;
    case QEvent::MouseButtonRelease:
        OnRelease(hwnd, event, at, flags);
        break;
    default:
        break;
    }
}

HWND PointerWindow() { return Find(M().pointerWindow) ? M().pointerWindow : NULLHANDLE; }

// An empty value brings the real cursor position back.
void SetInjectedPointerPosition(std::optional<QPoint> global) { M().injectedPosition = global; }

}  // namespace layer

BOOL WinSetCapture(HWND /*desktop*/, HWND hwnd)
{
    // A null window ends the capture whichever widget has it, and succeeds even when none does.
    if (hwnd == NULLHANDLE) {
        if (QWidget* grabber = QWidget::mouseGrabber()) {
            grabber->releaseMouse();
        }
        return TRUE;
    }
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->grabMouse();
    return TRUE;
}

HWND WinQueryCapture(HWND /*desktop*/)
{
    // A grab by a Qt widget that is not a LayerWidget has no handle to report and reads as no
    // capture, as does no grab at all.
    const auto* grabber = dynamic_cast<const layer::LayerWidget*>(QWidget::mouseGrabber());
    return grabber ? grabber->handle() : NULLHANDLE;
}

BOOL WinQueryPointerPos(HWND /*desktop*/, POINTL* position)
{
    // QCursor needs the application object, so a call before it exists fails and leaves the
    // caller's point untouched.
    if (position == nullptr || QGuiApplication::instance() == nullptr) {
        return FALSE;
    }
    const auto& injected = layer::M().injectedPosition;
    *position = layer::DesktopPointFromQt(injected ? *injected : QCursor::pos());
    return TRUE;
}
