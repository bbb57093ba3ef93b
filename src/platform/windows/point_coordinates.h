// Points and rectangles inside one window, and points on the desktop, in
// the old coordinates (origin bottom left, y upwards) against Qt's.  A point
// names a pixel, so the top row of a window h pixels high is y = h - 1.
// Private to the layer; window positions are coordinates.h's.
#pragma once

#include <QPoint>
#include <QRect>

#include "platform/types.h"

class QWidget;

namespace layer {

POINTL WindowPointFromQt(const QWidget& widget, const QPoint& local);
QPoint QtPointFromWindow(const QWidget& widget, POINTL point);

// Rectangles with exclusive right and top edges, as RECTL holds them.
QRect QtRectFromWindow(const QWidget& widget, const RECTL& rect);
RECTL WindowRectFromQt(const QWidget& widget, const QRect& rect);

POINTL DesktopPointFromQt(const QPoint& global);
QPoint QtPointFromDesktop(POINTL point);

}  // namespace layer
