// The input hooks: Qt events built here and handed to the widgets as Qt
// would deliver them.
#include "platform/testing/test_hooks_input.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QUrl>
#include <QWheelEvent>

#include <memory>

#include "platform/graphics/text_layout.h"
#include "platform/input/input_method_internal.h"
#include "platform/input/mouse_internal.h"
#include "platform/windows/point_coordinates.h"
#include "platform/controls/scroll_bar_internal.h"
#include "platform/win.h"
#include "platform/windows/window_system.h"

namespace testhooks {
namespace {

// The buttons held by injected presses, as Qt reports them with each event.
Qt::MouseButtons g_held;
// Where the pointer holds a scroll bar's slider.
QPoint g_sliderAt;

Qt::MouseButton ButtonOf(int button)
{
    switch (button) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::RightButton;
    // Any other number gives no button, which leaves g_held as it is when SendMouse adds or
    // removes it.
    default:
        return Qt::NoButton;
    }
}

QEvent::Type TypeOf(MouseAction action)
{
    switch (action) {
    case MouseAction::Press:
        return QEvent::MouseButtonPress;
    case MouseAction::Release:
        return QEvent::MouseButtonRelease;
    case MouseAction::DoubleClick:
        return QEvent::MouseButtonDblClick;
    case MouseAction::Move:
        return QEvent::MouseMove;
    }
    return QEvent::MouseMove;
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& local)
{
    // g_held is updated before the event is built, because Qt reports the buttons as they are
    // after the change. With left held, pressing right reports both, and releasing right reports
    // left alone.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        g_held |= button;
    } else if (type == QEvent::MouseButtonRelease) {
        g_held &= ~Qt::MouseButtons(button);
    }
    const QPoint global = widget->mapToGlobal(local);
    // Set before the event is sent, so that a handler asking the layer for the pointer finds the
    // injected point.
    layer::SetInjectedPointerPosition(global);
    // A move changes no button, so it carries Qt::NoButton whatever the caller passed; a drag is
    // known by the held buttons alone.
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, g_held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, const QPoint& at)
{
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, at);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, at);
}

// Climbs to the nearest widget that accepts drops, as Qt does for a real drag. The search ends at
// a window, so a dialog does not hand a drop on to its owner; null means nobody takes it.
QWidget* DropTargetOf(QWidget* widget)
{
    while (widget != nullptr && !widget->acceptDrops()) {
        widget = widget->isWindow() ? nullptr : widget->parentWidget();
    }
    return widget;
}

// The UTF-16 index of character `count` of `text`.
qsizetype Utf16Index(const QString& text, int count)
{
    const QList<uint> characters = text.toUcs4();
    // A count past the end is cut to the length. It must not be negative, since mid() takes -1 as
    // the whole text.
    const auto prefix = characters.mid(0, std::min<qsizetype>(count, characters.size()));
    // Characters outside the basic plane take two UTF-16 units: if the second of three characters
    // is such a one, count 2 gives index 3.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(prefix.data()), prefix.size()).size();
}

QRect SubControlRect(const layer::FrameScrollBar& bar, QStyle::SubControl part)
{
    // The bar's own style option carries its present range and value, so the rectangle is where
    // the part is drawn now, in the bar's coordinates.
    const QStyleOptionSlider option = bar.StyleOption();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

}  // namespace

// The point is in the window's own coordinates, from the bottom left. Held buttons carry over
// between calls and windows, so a press needs its release before later events report no button. An
// unknown window changes nothing.
void InjectMouse(HWND hwnd, MouseAction action, int button, LONG x, LONG y)
{
    if (QWidget* widget = layer::WidgetOf(hwnd)) {
        SendMouse(widget, TypeOf(action), ButtonOf(button), layer::QtPointFromWindow(*widget, {x, y}));
    }
}

LONG PointerShape(HWND hwnd)
{
    const QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return SPTR_ARROW;
    }
    // The wait pointer stands over every window of the program.
    if (const QCursor* over = QGuiApplication::overrideCursor(); over && over->shape() == Qt::WaitCursor) {
        return SPTR_WAIT;
    }
    // cursor() gives the parent's shape when the widget has none of its own. Shapes other than the
    // I-beam are reported as the arrow.
    return widget->cursor().shape() == Qt::IBeamCursor ? SPTR_TEXT : SPTR_ARROW;
}

void InjectPreedit(HWND hwnd, std::string_view text, int cursor)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return;
    }
    const QString preedit = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The attribute's length says whether the cursor shows. Cursor 1 after a plain letter gives
    // position 1 and length 1; a negative cursor gives position 0 and length 0, which hides it.
    const QList<QInputMethodEvent::Attribute> attributes{QInputMethodEvent::Attribute(
        QInputMethodEvent::Cursor, cursor < 0 ? 0 : static_cast<int>(Utf16Index(preedit, cursor)),
        cursor < 0 ? 0 : 1)};
    QInputMethodEvent event(preedit, attributes);
    QApplication::sendEvent(widget, &event);
}

void InjectCommit(HWND hwnd, std::string_view text)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return;
    }
    // The event has no preedit text, so the commit also ends a composition in progress. It is
    // handled before the call returns, unlike PostInputMethodCommit, which queues its event.
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QApplication::sendEvent(widget, &event);
}

RECTL InputMethodRectangle(HWND hwnd)
{
    const QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return RECTL{};
    }
    // Asks the widget the question an input method asks to place its candidate window, then turns
    // the answer into window coordinates.
    return layer::WindowRectFromQt(*widget, widget->inputMethodQuery(Qt::ImCursorRectangle).toRect());
}

std::string PreeditPopupText(HWND frame) { return layer::PreeditPopupText(frame).toStdString(); }

PreeditPopupView PreeditPopupOf(HWND frame, HWND hwnd)
{
    const QLabel* popup = layer::PreeditPopup(frame);
    const QWidget* widget = layer::WidgetOf(hwnd);
    if (popup == nullptr || widget == nullptr) {
        return {};
    }
    PreeditPopupView view;
    view.shown = true;
    // The popup's position is taken as a screen position and brought into the coordinates of
    // `hwnd`, not of the frame. It may reach outside that window.
    view.rect = layer::WindowRectFromQt(*widget, QRect(widget->mapFromGlobal(popup->pos()), popup->size()));
    // QFontInfo names the family really in use, which can differ from the one the font asks for.
    view.family = QFontInfo(popup->font()).family().toStdString();
    view.textHeight = layer::MeasureFont(popup->font()).height;
    return view;
}

DropOutcome InjectDrop(HWND hwnd, const std::vector<std::string>& items, LONG x, LONG y)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    QWidget* target = DropTargetOf(widget);
    if (target == nullptr) {
        return DropOutcome{};
    }
    QList<QUrl> urls;
    for (const std::string& item : items) {
        const QString text = QString::fromStdString(item);
        // A leading slash marks a host path: "/tmp/a.txt" becomes a file URL, while anything else
        // is parsed as a URL as it stands.
        urls.append(text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text));
    }
    // The events only point to this data and do not own it, so it has to outlive all three of
    // them.
    const auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    // The target may be an ancestor of the widget, and the events need the point in the target's
    // coordinates. mapTo() requires such an ancestor, which DropTargetOf ensures.
    const QPoint at = widget->mapTo(target, layer::QtPointFromWindow(*widget, {x, y}));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    DropOutcome outcome;
    QDragEnterEvent enter(at, offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    outcome.entered = enter.isAccepted();
    // A target that refuses the enter gets neither move nor drop, as in a real drag.
    if (!outcome.entered) {
        return outcome;
    }
    QDragMoveEvent move(at, offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    outcome.dropped = drop.isAccepted();
    // Copy and move are both offered, and dropAction() tells which one the target settled on. A
    // refused drop never counts as a copy.
    outcome.asCopy = outcome.dropped && drop.dropAction() == Qt::CopyAction;
    return outcome;
}

void ClickScrollBar(HWND bar, ScrollBarPart part)
{
    layer::FrameScrollBar* scrollBar = layer::FrameScrollBarOf(bar);
    if (scrollBar == nullptr) {
        return;
    }
    // Indexed by the value of ScrollBarPart, so the order here must match the order of that enum.
    static constexpr QStyle::SubControl kParts[] = {QStyle::SC_ScrollBarSubLine,
                                                    QStyle::SC_ScrollBarAddLine,
                                                    QStyle::SC_ScrollBarSubPage,
                                                    QStyle::SC_ScrollBarAddPage};
    Click(scrollBar, SubControlRect(*scrollBar, kParts[static_cast<int>(part)]).center());
}

void PressScrollBarSlider(HWND bar)
{
    if (layer::FrameScrollBar* scrollBar = layer::FrameScrollBarOf(bar)) {
        // The point is kept for the move and release that follow. There is only one, so a slider
        // must be released before another bar's is pressed.
        g_sliderAt = SubControlRect(*scrollBar, QStyle::SC_ScrollBarSlider).center();
        SendMouse(scrollBar, QEvent::MouseButtonPress, Qt::LeftButton, g_sliderAt);
    }
}

void MoveScrollBarSlider(HWND bar, int position)
{
    layer::FrameScrollBar* scrollBar = layer::FrameScrollBarOf(bar);
    if (scrollBar == nullptr) {
        return;
    }
    // The slider was taken by its centre: the pointer goes to where the
    // style would draw that centre at `position`.
    const QRect slider = SubControlRect(*scrollBar, QStyle::SC_ScrollBarSlider);
    const QRect groove = SubControlRect(*scrollBar, QStyle::SC_ScrollBarGroove);
    const bool vertical = scrollBar->orientation() == Qt::Vertical;
    const int length = vertical ? slider.height() : slider.width();
    // The slider's leading edge can travel the groove less its own length. With a vertical groove
    // from 16, 100 high, and a slider of 20, the span is 80; in a range of 0 to 40, position 10
    // gives offset 20, and the pointer goes to 16 + 20 + 10 = 46.
    const int span = (vertical ? groove.height() : groove.width()) - length;
    const int offset = QStyle::sliderPositionFromValue(scrollBar->minimum(), scrollBar->maximum(),
                                                       position, span);
    g_sliderAt = vertical ? QPoint(slider.center().x(), groove.top() + offset + length / 2)
                          : QPoint(groove.left() + offset + length / 2, slider.center().y());
    // The left button reaches the bar through g_held, set by PressScrollBarSlider; without that
    // press the bar sees a plain move and the slider stays.
    SendMouse(scrollBar, QEvent::MouseMove, Qt::LeftButton, g_sliderAt);
}

void ReleaseScrollBarSlider(HWND bar)
{
    if (layer::FrameScrollBar* scrollBar = layer::FrameScrollBarOf(bar)) {
        // Released where the pointer last was, so that letting go does not move the slider again.
        SendMouse(scrollBar, QEvent::MouseButtonRelease, Qt::LeftButton, g_sliderAt);
    }
}

void TurnWheelOver(HWND window, int notches, bool shift)
{
    // A scroll bar handle is tried first, so the wheel can turn over the bar itself; any other
    // window gets it on its own widget.
    QWidget* target = layer::FrameScrollBarOf(window);
    if (target == nullptr) {
        target = layer::WidgetOf(window);
    }
    if (target == nullptr) {
        return;
    }
    // Qt counts the wheel in eighths of a degree, and a usual notch is 15 degrees: 3 notches give
    // 360, and negative ones turn the wheel towards the user. Shift is passed only as a modifier,
    // and the turn stays vertical.
    constexpr int kNotch = 120;
    const QPointF at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * kNotch), Qt::NoButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

ScrollBarView ViewOfScrollBar(HWND bar)
{
    const layer::FrameScrollBar* scrollBar = layer::FrameScrollBarOf(bar);
    if (scrollBar == nullptr) {
        return ScrollBarView{};
    }
    // Values are those Qt holds now, so a moved slider shows here only once the bar has taken the
    // change.
    return ScrollBarView{scrollBar->minimum(), scrollBar->maximum(), scrollBar->value(),
                         scrollBar->pageStep()};
}

}  // namespace testhooks
