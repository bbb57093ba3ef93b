// The old coordinate system (origin bottom left, y upwards, per window;
// the desktop is the primary screen) against Qt's.  Nothing else in the
// layer converts coordinates.
#pragma once

#include <QRect>

#include "platform/types.h"

namespace layer {

// Height of the area a window's position is measured in: its parent's
// height, or the screen's for top-level windows.
int ParentHeight(HWND hwnd);

// Rectangle (old position and size) to Qt geometry within the parent.
QRect ToQt(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);

// Qt geometry within the parent to the old position (x, y of the bottom
// left corner).
POINTL FromQt(HWND hwnd, const QRect& geometry);

}  // namespace layer
