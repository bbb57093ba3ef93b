// The test hook that copies a window's image.
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/graphics/graphics_state.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/graphics/text_cursor.h"
#include "platform/windows/window_system.h"

namespace testhooks {

namespace {

// Reads each pixel as one 32-bit word, so the image must already be in a 32-bit format; both
// callers convert to Format_ARGB32 first.
WindowImage Pixels(const QImage& copy)
{
    WindowImage grabbed;
    grabbed.width = copy.width();
    grabbed.height = copy.height();
    grabbed.pixels.resize(static_cast<std::size_t>(grabbed.width) * grabbed.height);
    for (int y = 0; y < grabbed.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(copy.constScanLine(y));
        // Row y starts at y * width in the packed result: with width 10, row 2 starts at index 20.
        std::copy(row, row + grabbed.width, grabbed.pixels.begin() + static_cast<std::ptrdiff_t>(y) * grabbed.width);
    }
    return grabbed;
}

}  // namespace

WindowImage GrabWindowImage(HWND hwnd, bool withCursor)
{
    QImage* image = layer::BackingImage(hwnd);
    if (image == nullptr) {
        return {};
    }
    // The cursor is painted into this copy, so the window's backing image stays as it was.
    QImage copy = image->convertToFormat(QImage::Format_ARGB32);
    QRect cursor;
    if (withCursor && layer::CursorToDraw(hwnd, &cursor)) {
        QPainter painter(&copy);
        // XOR with white inverts the colour beneath: 0x102030 becomes 0xEFDFCF.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(cursor, Qt::white);
    }
    return Pixels(copy);
}

WindowImage GrabShownWindow(HWND hwnd)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    QWidget* top = widget != nullptr ? widget->window() : nullptr;
    // A top-level widget has no window handle until its native window is created; the result is
    // then an empty image.
    if (top == nullptr || top->windowHandle() == nullptr || top->windowHandle()->screen() == nullptr) {
        return {};
    }
    // grabWindow counts from the top-level window's corner, so a child's offset within it is
    // needed.
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    const QPixmap shown =
        top->windowHandle()->screen()->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height());
    return Pixels(shown.toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace testhooks

namespace testhooks {

// Has Qt render the widget anew instead of reading the screen; false when there is no widget or
// the file cannot be written.
bool SaveWindowPicture(HWND hwnd, const char* path)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    return widget != nullptr && widget->grab().save(QString::fromLocal8Bit(path), "PNG");
}

}  // namespace testhooks
