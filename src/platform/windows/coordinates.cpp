/*
 * Mirrors y against the parent's current height, so results go stale once the parent is resized.
 */
#include "platform/windows/coordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/windows/window_system.h"

namespace layer {

int ParentHeight(HWND hwnd)
{
    Window* window = Find(hwnd);
    if (window && window->parent != HWND_DESKTOP) {
        if (QWidget* parent = WidgetOf(window->parent)) {
            return parent->height();
        }
        // Without a parent widget the height is 0, not the screen's.
        return 0;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

QRect ToQt(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
    // In a parent 600 high, y 20 and cy 100 give top 480.
    return QRect(x, ParentHeight(hwnd) - y - cy, cx, cy);
}

POINTL FromQt(HWND hwnd, const QRect& geometry)
{
    return POINTL{geometry.x(), ParentHeight(hwnd) - geometry.y() - geometry.height()};
}

}  // namespace layer
