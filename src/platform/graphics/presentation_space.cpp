// Device contexts, presentation spaces and the backing image of each window.
#include <QPainter>
#include <QWidget>

#include "platform/testing/test_hooks_graphics.h"
#include "platform/windows/lasting.h"
#include "platform/graphics/graphics_state.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// The maps keep their nodes in place, so a pointer from FindPS or BackingImage survives the adding
// of other entries and ends when its own entry is erased.
struct GraphicsTables {
    std::map<HPS, PresentationSpace> spaces;
    std::map<HWND, QImage> images;
    // Counts up and takes no number back, so a higher handle means a younger space; starting at 1
    // leaves NULLHANDLE free.
    HPS nextHandle = 1;
};

GraphicsTables& G()
{
    return layer::Lasting<GraphicsTables>();
}

}  // namespace

PresentationSpace* FindPS(HPS hps)
{
    auto it = G().spaces.find(hps);
    return it == G().spaces.end() ? nullptr : &it->second;
}

HPS NewPS(HWND window, bool paintOnly)
{
    const HPS hps = G().nextHandle++;
    PresentationSpace& ps = G().spaces[hps];
    ps.handle = hps;
    ps.window = window;
    ps.paintOnly = paintOnly;
    return hps;
}

void DeletePS(HPS hps) { G().spaces.erase(hps); }

const QFont* WindowFont(HWND window)
{
    // Handles grow, so the first match is the oldest.
    for (const auto& [handle, ps] : G().spaces) {
        // Spaces that only measure carry NULLHANDLE as their window, so without the null check a
        // null argument would match one of them.
        if (ps.window == window && window != NULLHANDLE && !ps.paintOnly) {
            return &CurrentFont(ps);
        }
    }
    return nullptr;
}

QImage* BackingImage(HWND hwnd)
{
    QWidget* widget = WidgetOf(hwnd);
    if (widget == nullptr) {
        return nullptr;
    }
    QImage& image = G().images[hwnd];
    // At least one pixel each way: a widget of width 0 would otherwise give a null image, which no
    // painter can open.
    const QSize size = widget->size().expandedTo(QSize(1, 1));
    if (image.size() != size) {
        QImage resized(size, QImage::Format_RGB32);
        resized.fill(ColorOf(SYSCLR_WINDOW));
        // A resize keeps what was drawn, anchored at the top left. Going from 100x50 to 120x40
        // drops the bottom 10 rows and leaves the 20 new columns in the window colour.
        if (!image.isNull()) {
            QPainter painter(&resized);
            painter.drawImage(0, 0, image);
        }
        image = std::move(resized);
    }
    return &image;
}

void DropBackingImage(HWND hwnd) { G().images.erase(hwnd); }

namespace {
bool g_pixelsSkipped = false;
}  // namespace

bool PixelsSkipped() { return g_pixelsSkipped; }

void ShowImage(HWND hwnd)
{
    if (g_pixelsSkipped) {
        return;
    }
    if (QWidget* widget = WidgetOf(hwnd)) {
        widget->update();
    }
}

void ShowImage(HWND hwnd, const QRect& drawn)
{
    if (g_pixelsSkipped || drawn.isEmpty()) {
        return;
    }
    if (QWidget* widget = WidgetOf(hwnd)) {
        widget->update(drawn);
    }
}

}  // namespace layer

HDC WinOpenWindowDC(HWND hwnd)
{
    // A window's device context is the window itself.
    return layer::Find(hwnd) != nullptr ? static_cast<HDC>(hwnd) : NULLHANDLE;
}

HPS GpiCreatePS(HAB /*hab*/, HDC hdc, const SIZEL* /*pageSize*/, ULONG /*options*/)
{
    // A device context that is not a window still gets a space, but one without a window to draw
    // into.
    const HWND window = layer::Find(hdc) != nullptr ? static_cast<HWND>(hdc) : NULLHANDLE;
    return layer::NewPS(window, false);
}

BOOL GpiDestroyPS(HPS hps)
{
    if (layer::FindPS(hps) == nullptr) {
        return FALSE;
    }
    layer::DeletePS(hps);
    return TRUE;
}

HPS WinGetPS(HWND hwnd)
{
    if (hwnd != HWND_DESKTOP && layer::Find(hwnd) == nullptr) {
        return NULLHANDLE;
    }
    return layer::NewPS(hwnd == HWND_DESKTOP ? NULLHANDLE : hwnd, false);
}

BOOL WinReleasePS(HPS hps) { return GpiDestroyPS(hps); }

HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update)
{
    if (layer::Find(hwnd) == nullptr) {
        return NULLHANDLE;
    }
    if (update) {
        WinQueryWindowRect(hwnd, update);
    }
    if (hps != NULLHANDLE && layer::FindPS(hps) != nullptr) {
        // The caller's own space has to outlive the paint: WinEndPaint deletes those marked
        // paintOnly.
        layer::FindPS(hps)->paintOnly = false;
        WinValidateRect(hwnd, nullptr, FALSE);
        return hps;
    }
    const HPS paint = layer::NewPS(hwnd, true);
    WinValidateRect(hwnd, nullptr, FALSE);
    return paint;
}

BOOL WinEndPaint(HPS hps)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // The window is read from the space, so this comes before the space may be deleted.
    layer::ShowImage(ps->window);
    if (ps->paintOnly) {
        layer::DeletePS(hps);
    }
    return TRUE;
}

namespace testhooks {

// Calls to ShowImage dropped while this is set are not made up for when it is cleared.
void SkipPixels(bool skip) { layer::g_pixelsSkipped = skip; }

}  // namespace testhooks
