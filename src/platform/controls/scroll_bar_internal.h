// The frame's scroll bars as Qt widgets.  The program moves a bar only with
// SBM_* messages; what the user does with it is queued for the bar's owner
// as WM_VSCROLL / WM_HSCROLL.  Private to the layer.
#pragma once

#include <QScrollBar>
#include <QStyleOptionSlider>

#include "platform/types.h"

namespace layer {

class FrameScrollBar : public QScrollBar {
public:
    FrameScrollBar(HWND hwnd, Qt::Orientation orientation, QWidget* holder);

    // The SBM_* requests.  None of them reports back as a user scroll.
    void SetRangeAndPosition(int first, int last, int position);
    void SetPosition(int position);
    void SetThumb(int visible, int total);

    // What the style draws, so that tests can find the bar's parts.
    QStyleOptionSlider StyleOption() const;

    // A wheel turn steps lines, as the arrows do, rather than moving the bar.
    void TakeWheel(const QWheelEvent& event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnAction(int action);
    void Notify(USHORT command, int position) const;
    void UpdatePageStep();

    HWND hwnd_;
    int thumbVisible_ = 0;
    int thumbTotal_ = 0;
    bool steppedSincePress_ = false;
    int wheelRemainder_ = 0;  // eighths of a degree not yet worth a line
};

// Makes the frame control `id` (FID_VERTSCROLL or FID_HORZSCROLL), owned by
// the frame, whose default procedure hands its notifications to the client.
HWND CreateFrameScrollBar(HWND frame, ULONG id, Qt::Orientation orientation);

// The bar inside a scroll bar window, or null.
FrameScrollBar* FrameScrollBarOf(HWND hwnd);

// A wheel turned over a window of a frame (the text, say) scrolls with the
// frame's bar: the vertical one, or the horizontal one for a sideways turn
// or with Shift held.  False when `frame` has no such bar.
bool TurnFrameScrollBar(HWND frame, const QWheelEvent& event);

}  // namespace layer
