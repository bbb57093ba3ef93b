// The text cursor as the window's widget draws it over the image.
#pragma once

#include <QRect>

#include "platform/types.h"

namespace layer {

// The cursor's rectangle in the window's Qt coordinates when it is to be
// drawn now (created there, shown, in the visible phase of its flashing).
bool CursorToDraw(HWND hwnd, QRect* rect);

}  // namespace layer
