/*
 * Flips y between Qt and window coordinates by subtracting from the current height of the widget
 * or primary screen, so a converted value holds only while that height stays the same.
 */
#include "platform/windows/point_coordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace layer {
namespace {

int ScreenHeight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the height counts as 0, so desktop y becomes -1 - y.
    return screen ? screen->geometry().height() : 0;
}

}  // namespace

POINTL WindowPointFromQt(const QWidget& widget, const QPoint& local)
{
    return POINTL{local.x(), widget.height() - 1 - local.y()};
}

QPoint QtPointFromWindow(const QWidget& widget, POINTL point)
{
    return QPoint(point.x, widget.height() - 1 - point.y);
}

QRect QtRectFromWindow(const QWidget& widget, const RECTL& rect)
{
    // Edges lie between pixels, so no 1 is subtracted: in a widget 100 high, yBottom 10 and yTop
    // 30 give Qt y 70, height 20.
    return QRect(rect.xLeft, widget.height() - rect.yTop, rect.xRight - rect.xLeft,
                 rect.yTop - rect.yBottom);
}

RECTL WindowRectFromQt(const QWidget& widget, const QRect& rect)
{
    const LONG top = widget.height() - rect.y();
    return RECTL{rect.x(), top - rect.height(), rect.x() + rect.width(), top};
}

POINTL DesktopPointFromQt(const QPoint& global)
{
    return POINTL{global.x(), ScreenHeight() - 1 - global.y()};
}

QPoint QtPointFromDesktop(POINTL point)
{
    return QPoint(point.x, ScreenHeight() - 1 - point.y);
}

}  // namespace layer
