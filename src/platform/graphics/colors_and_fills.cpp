// Colours, mixes, filling and scrolling of pixels.
#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <mutex>
#include <vector>

#include "platform/windows/lasting.h"
#include "platform/windows/coordinates.h"
#include "platform/graphics/graphics_state.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// Lies above the highest index of the default table, 7, so that a private colour cannot hide a
// fixed one.
constexpr LONG kFirstPrivateIndex = 16;

struct DefaultColor {
    LONG index;
    QRgb rgb;
};

constexpr DefaultColor kDefaultTable[] = {
    {CLR_BLACK, 0x000000},  {CLR_WHITE, 0xFFFFFF},  {CLR_BLUE, 0x0000FF},
    {CLR_RED, 0xFF0000},    {CLR_PINK, 0xFF00FF},   {CLR_GREEN, 0x00FF00},
    {CLR_CYAN, 0x00FFFF},   {CLR_YELLOW, 0xFFFF00}, {CLR_NEUTRAL, 0x000000},
    {CLR_BACKGROUND, 0xFFFFFF},
};

// Colours asked for by RGB that the default table lacks.
std::vector<QRgb>& PrivateColors()
{
    // One list serves all presentation spaces, so an index obtained through one means the same
    // colour in another.
    return layer::Lasting<std::vector<QRgb>>();
}

// Old coordinates to a Qt rectangle within the window's image.
QRect ImageRect(const QImage& image, const RECTL& rect)
{
    // The top edge becomes Qt's y: in an image 100 high, yBottom 10 and yTop 30 give y = 70 and a
    // height of 20.
    return QRect(rect.xLeft, image.height() - rect.yTop, rect.xRight - rect.xLeft,
                 rect.yTop - rect.yBottom);
}

}  // namespace

// Tries the default table, then the system colours, then the private ones; an index found in none
// of them draws black.
QColor ColorOf(LONG index)
{
    for (const DefaultColor& entry : kDefaultTable) {
        if (entry.index == index) {
            // The table's values have no alpha, but QColor ignores the alpha of a QRgb and comes
            // out opaque.
            return QColor(entry.rgb);
        }
    }
    // Read on each call, so a changed application palette takes effect at the next lookup.
    const QPalette palette = QApplication::instance() ? QApplication::palette() : QPalette();
    switch (index) {
    case SYSCLR_WINDOW:
        return palette.color(QPalette::Base);
    case SYSCLR_WINDOWTEXT:
        return palette.color(QPalette::Text);
    case SYSCLR_BUTTONDARK:
        return palette.color(QPalette::Dark);
    default:
        break;
    }
    const auto slot = static_cast<std::size_t>(index - kFirstPrivateIndex);
    // An index below 16 wraps to a huge slot, hence the test of the index itself; index 18 is slot
    // 2.
    if (index >= kFirstPrivateIndex && slot < PrivateColors().size()) {
        return QColor(PrivateColors()[slot]);
    }
    return QColor(Qt::black);
}

}  // namespace layer

namespace {

// Sets one attribute of a presentation space; FALSE for an unknown one.
BOOL SetAttribute(HPS hps, LONG layer::PresentationSpace::*field, LONG value)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // The value is stored as given: an unknown colour index or mix is not refused here.
    ps->*field = value;
    return TRUE;
}

LONG QueryAttribute(HPS hps, LONG layer::PresentationSpace::*field, LONG fallback)
{
    const layer::PresentationSpace* ps = layer::FindPS(hps);
    // An unknown space gets the fallback, which a caller cannot tell from a real setting of the
    // same value.
    return ps ? ps->*field : fallback;
}

}  // namespace

BOOL GpiSetColor(HPS hps, LONG color) { return SetAttribute(hps, &layer::PresentationSpace::color, color); }

BOOL GpiSetBackColor(HPS hps, LONG color)
{
    return SetAttribute(hps, &layer::PresentationSpace::backColor, color);
}

BOOL GpiSetBackMix(HPS hps, LONG mix) { return SetAttribute(hps, &layer::PresentationSpace::backMix, mix); }

LONG GpiQueryColor(HPS hps) { return QueryAttribute(hps, &layer::PresentationSpace::color, CLR_BLACK); }

LONG GpiQueryBackColor(HPS hps)
{
    return QueryAttribute(hps, &layer::PresentationSpace::backColor, CLR_WHITE);
}

LONG GpiQueryColorIndex(HPS /*hps*/, ULONG /*options*/, LONG rgb)
{
    const auto wanted = static_cast<QRgb>(rgb) & 0xFFFFFF;
    for (const layer::DefaultColor& entry : layer::kDefaultTable) {
        // These two repeat the values of black and white; leaving them out makes 0xFFFFFF answer
        // CLR_WHITE.
        if (entry.rgb == wanted && entry.index != CLR_NEUTRAL && entry.index != CLR_BACKGROUND) {
            return entry.index;
        }
    }
    std::vector<QRgb>& colors = layer::PrivateColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == wanted) {
            return layer::kFirstPrivateIndex + static_cast<LONG>(i);
        }
    }
    // An index is the colour's position in the list, so colours are only appended; removing one
    // would change the meaning of later indices. The first gets 16.
    colors.push_back(wanted);
    return layer::kFirstPrivateIndex + static_cast<LONG>(colors.size() - 1);
}

BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    QImage* image = ps ? layer::BackingImage(ps->window) : nullptr;
    if (image == nullptr || rect == nullptr) {
        return FALSE;
    }
    // Comes after the checks, so a bad space or a null rectangle still gives FALSE while pixels
    // are skipped.
    if (layer::PixelsSkipped()) {
        return TRUE;
    }
    const QRect filled = layer::ImageRect(*image, *rect);
    QPainter painter(image);
    painter.fillRect(filled, layer::ColorOf(color));
    // The painter clips to the image by itself, but the rectangle to be shown has to be cut to it
    // here.
    layer::ShowImage(ps->window, filled & image->rect());
    return TRUE;
}

LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* scroll, const RECTL* clip,
                     LHANDLE /*region*/, RECTL* update, ULONG /*flags*/)
{
    QImage* image = layer::BackingImage(hwnd);
    if (image == nullptr) {
        return 0;
    }
    const QRect whole = image->rect();
    QRect area = scroll ? layer::ImageRect(*image, *scroll) & whole : whole;
    if (clip) {
        area &= layer::ImageRect(*image, *clip);
    }
    // Old y grows upwards, Qt's downwards.
    const QRect source = area;
    // Only pixels that both start and end inside the area move. For an area 50 high and dy = 10,
    // the target is the upper 40 lines, filled from the 40 lines that start 10 further down.
    const QRect target = source.translated(dx, -dy) & area;
    if (!target.isEmpty()) {
        // A separate copy is needed because source and target usually overlap in the same image.
        const QImage moved = image->copy(target.translated(-dx, dy));
        QPainter painter(image);
        painter.drawImage(target.topLeft(), moved);
    }
    if (update) {
        *update = RECTL{0, 0, 0, 0};
    }
    // Reached also when the shift exceeds the area and nothing moved; the answer is still 1.
    layer::ShowImage(hwnd, area);
    return 1;
}
