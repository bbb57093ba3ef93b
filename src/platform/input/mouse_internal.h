// The layer's side of the mouse: Qt mouse events of a window's widget become
// queued mouse messages.  Private to the layer.
#pragma once

#include <optional>

#include <QPoint>

#include "platform/types.h"

class QMouseEvent;
class QWidget;

namespace layer {

void TranslateMouseEvent(HWND hwnd, const QWidget& widget, const QMouseEvent& event);

// The window the pointer was last seen over, for WinSetPointer.
HWND PointerWindow();

// Tests drive the mouse with events only; the position they imply stands
// in for the real pointer (Qt global coordinates), until reset.
void SetInjectedPointerPosition(std::optional<QPoint> global);

}  // namespace layer
