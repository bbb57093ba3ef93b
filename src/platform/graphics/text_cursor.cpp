/*
 * Keeps the state of one text cursor shared by the windows, so creating it for one window takes it
 * from the previous one. The bar is not painted into the backing image: changes here ask for a
 * repaint of its rectangle, and CursorToDraw then answers whether and where the bar stands. A new
 * cursor stays hidden until WinShowCursor, while a timer flips its visible phase.
 */
#include "platform/graphics/text_cursor.h"
#include "platform/windows/lasting.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <memory>

#include "platform/graphics/graphics_state.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

struct TextCursor {
    HWND hwnd = NULLHANDLE;
    RECTL rect{};  // old coordinates
    ULONG flags = 0;
    bool shown = false;
    bool visiblePhase = true;
    std::unique_ptr<QTimer> timer;
};

TextCursor& Cursor()
{
    return layer::Lasting<TextCursor>();
}

// The cursor's bar in its window's image.
QRect BarInImage(HWND hwnd, const RECTL& rect)
{
    QImage* image = BackingImage(hwnd);
    const int height = image ? image->height() : 0;
    // The rectangle counts y upwards from the bottom, Qt downwards from the top. In an image 400
    // high, yBottom 100 and yTop 116 give a bar starting at row 284, 16 high.
    return QRect(rect.xLeft, height - rect.yTop, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
}

// Only the bar's cells are composed again: the bar is drawn over the image
// there, or no longer.
void Redraw()
{
    const TextCursor& c = Cursor();
    ShowImage(c.hwnd, BarInImage(c.hwnd, c.rect));
}

void StartFlashing()
{
    TextCursor& c = Cursor();
    if (!(c.flags & CURSOR_FLASH) || QGuiApplication::instance() == nullptr) {
        // Without the timer the phase stays as WinCreateCursor set it, visible, so the bar is
        // steady.
        c.timer.reset();
        return;
    }
    if (!c.timer) {
        c.timer = std::make_unique<QTimer>();
        QObject::connect(c.timer.get(), &QTimer::timeout, [] {
            Cursor().visiblePhase = !Cursor().visiblePhase;
            Redraw();
        });
    }
    // Qt's flash time covers a whole on and off cycle, so 1000 gives 500 ms per phase; zero or
    // less falls back to 500.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    c.timer->start(flash > 0 ? flash / 2 : 500);
}

}  // namespace

bool CursorToDraw(HWND hwnd, QRect* rect)
{
    const TextCursor& c = Cursor();
    if (c.hwnd != hwnd || !c.shown || !c.visiblePhase) {
        return false;
    }
    *rect = BarInImage(hwnd, c.rect);
    return true;
}

}  // namespace layer

BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG flags, const RECTL* /*clip*/)
{
    if (layer::Find(hwnd) == nullptr) {
        return FALSE;
    }
    layer::TextCursor& c = layer::Cursor();
    // Saved before the fields are overwritten, because the old place must be repainted to remove
    // the bar there.
    const HWND previous = c.hwnd;
    const RECTL previousRect = c.rect;
    const LONG width = cx > 0 ? cx : WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    c.hwnd = hwnd;
    c.rect = RECTL{x, y, x + width, y + cy};
    c.flags = flags;
    c.shown = false;
    c.visiblePhase = true;
    layer::StartFlashing();
    layer::ShowImage(previous, layer::BarInImage(previous, previousRect));
    return TRUE;
}

BOOL WinShowCursor(HWND hwnd, BOOL show)
{
    layer::TextCursor& c = layer::Cursor();
    if (c.hwnd != hwnd || hwnd == NULLHANDLE) {
        return FALSE;
    }
    c.shown = show != FALSE;
    // Starts in the visible phase, so the bar appears at once even if the timer had just hidden
    // it.
    c.visiblePhase = true;
    layer::Redraw();
    return TRUE;
}

BOOL WinDestroyCursor(HWND hwnd)
{
    layer::TextCursor& c = layer::Cursor();
    if (c.hwnd != hwnd || hwnd == NULLHANDLE) {
        return FALSE;
    }
    // Needs the window and rectangle still set. The repaint is only queued, so it runs after the
    // cursor is cleared below and finds no bar to draw.
    layer::Redraw();
    c.timer.reset();
    c.hwnd = NULLHANDLE;
    c.shown = false;
    return TRUE;
}
