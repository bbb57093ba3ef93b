// The frame's scroll bars: a QScrollBar in a layer window.  Qt would move the
// bar on its own for every click; here a click only asks the owner to
// scroll, and the bar moves when the program answers with SBM_SETPOS.  Only
// a slider the user drags follows the pointer, as the old bars did.
#include "platform/controls/scroll_bar_internal.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>

#include "platform/windows/frame_control.h"
#include "platform/windows/layer_widget.h"
#include "platform/scroll_bar.h"
#include "platform/win.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

const char kScrollBarClass[] = "#scrollbar";

// Page step of a thumb that covers the whole bar: far beyond any 16-bit
// range, yet small enough that the style's length arithmetic cannot overflow.
constexpr int kWholeBarPage = 1 << 24;

constexpr int kWheelNotch = 120;  // angle delta of one wheel step

// The values of SBM_* messages are signed 16-bit.
int Short(USHORT value) { return static_cast<SHORT>(value); }

MRESULT ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    FrameScrollBar* bar = FrameScrollBarOf(hwnd);
    if (bar == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case SBM_SETSCROLLBAR:
        bar->SetRangeAndPosition(Short(SHORT1FROMMP(mp2)), Short(SHORT2FROMMP(mp2)),
                                 Short(SHORT1FROMMP(mp1)));
        return TRUE;
    case SBM_SETPOS:
        bar->SetPosition(Short(SHORT1FROMMP(mp1)));
        return TRUE;
    case SBM_QUERYPOS:
        return MPFROMSHORT(static_cast<USHORT>(bar->value()));
    case SBM_QUERYRANGE:
        return MPFROM2SHORT(static_cast<USHORT>(bar->minimum()), static_cast<USHORT>(bar->maximum()));
    case SBM_SETTHUMBSIZE:
        bar->SetThumb(Short(SHORT1FROMMP(mp1)), Short(SHORT2FROMMP(mp1)));
        return TRUE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

USHORT CommandOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    default:
        return 0;
    }
}

}  // namespace

FrameScrollBar::FrameScrollBar(HWND hwnd, Qt::Orientation orientation, QWidget* holder)
    : QScrollBar(orientation, holder), hwnd_(hwnd)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt's menu would move the bar by itself ("Scroll here", "Top").
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    connect(this, &QAbstractSlider::sliderMoved, this,
            [this](int position) { Notify(SB_SLIDERTRACK, position); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        Notify(SB_SLIDERPOSITION, sliderPosition());
        Notify(SB_ENDSCROLL, sliderPosition());
    });
}

void FrameScrollBar::SetRangeAndPosition(int first, int last, int position)
{
    // Qt reports a value moved by a range change, and a moved slider while
    // the user holds it: neither is the user scrolling.
    const QSignalBlocker quiet(this);
    setRange(first, last);
    setValue(position);
    UpdatePageStep();
}

void FrameScrollBar::SetPosition(int position)
{
    const QSignalBlocker quiet(this);
    setValue(position);
}

void FrameScrollBar::SetThumb(int visible, int total)
{
    thumbVisible_ = visible;
    thumbTotal_ = total;
    UpdatePageStep();
}

// The thumb shows visible / total of the bar: Qt draws page / (range + page).
void FrameScrollBar::UpdatePageStep()
{
    if (thumbTotal_ <= 0 || thumbVisible_ < 0) {
        return;
    }
    const std::int64_t range = static_cast<std::int64_t>(maximum()) - minimum();
    int page = kWholeBarPage;
    if (thumbVisible_ < thumbTotal_) {
        page = static_cast<int>(std::clamp<std::int64_t>(
            range * thumbVisible_ / (thumbTotal_ - thumbVisible_), 1, kWholeBarPage));
    }
    // Qt repaints the bar for every page step set, even the one it has.
    if (page == pageStep()) {
        return;
    }
    const QSignalBlocker quiet(this);
    setPageStep(page);
}

QStyleOptionSlider FrameScrollBar::StyleOption() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
}

void FrameScrollBar::OnAction(int action)
{
    if (action == QAbstractSlider::SliderMove && isSliderDown()) {
        return;  // the user drags the slider: sliderMoved reports it
    }
    // Qt has moved the slider already; put it back, the owner decides.
    const int position = value();
    setSliderPosition(position);
    const USHORT command = CommandOf(action);
    if (command != 0) {
        steppedSincePress_ = true;
        Notify(command, position);
    }
}

void FrameScrollBar::Notify(USHORT command, int position) const
{
    const Window* window = Find(hwnd_);
    if (window == nullptr || window->owner == NULLHANDLE) {
        return;
    }
    const ULONG msg = orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    WinPostMsg(window->owner, msg, MPFROMSHORT(static_cast<USHORT>(window->id)),
               MPFROM2SHORT(static_cast<USHORT>(position), command));
}

void FrameScrollBar::mousePressEvent(QMouseEvent* event)
{
    steppedSincePress_ = false;
    QScrollBar::mousePressEvent(event);
}

void FrameScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (steppedSincePress_) {
        steppedSincePress_ = false;
        Notify(SB_ENDSCROLL, value());
    }
}

void FrameScrollBar::wheelEvent(QWheelEvent* event)
{
    TakeWheel(*event);
    event->accept();
}

void FrameScrollBar::TakeWheel(const QWheelEvent& event)
{
    const QPoint angle = event.angleDelta();
    const int delta = (orientation() == Qt::Horizontal && angle.x() != 0) ? angle.x() : angle.y();
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= notches * kWheelNotch;
    const int lines = std::abs(notches) * QApplication::wheelScrollLines();
    for (int i = 0; i < lines; ++i) {
        Notify(notches > 0 ? SB_LINEUP : SB_LINEDOWN, value());
    }
    if (lines > 0) {
        Notify(SB_ENDSCROLL, value());
    }
}

HWND CreateFrameScrollBar(HWND frame, ULONG id, Qt::Orientation orientation)
{
    // The holder is the control's own widget, so it names the control.
    return CreateFilledFrameControl(frame, kScrollBarClass, ScrollBarProc, id, [orientation](QWidget* holder) {
        return new FrameScrollBar(WindowOfWidget(holder), orientation, holder);
    });
}

FrameScrollBar* FrameScrollBarOf(HWND hwnd)
{
    QWidget* holder = WidgetOf(hwnd);
    if (holder == nullptr) {
        return nullptr;
    }
    return dynamic_cast<FrameScrollBar*>(
        holder->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly));
}

bool TurnFrameScrollBar(HWND frame, const QWheelEvent& event)
{
    const QPoint angle = event.angleDelta();
    const bool sideways = (angle.y() == 0 && angle.x() != 0) || (event.modifiers() & Qt::ShiftModifier) != 0;
    FrameScrollBar* bar = FrameScrollBarOf(WinWindowFromID(frame, sideways ? FID_HORZSCROLL : FID_VERTSCROLL));
    if (bar == nullptr || !bar->isEnabled()) {
        return false;
    }
    bar->TakeWheel(event);
    return true;
}

}  // namespace layer
