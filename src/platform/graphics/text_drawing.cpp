// CP932 text drawn into a window's image, and the position of every byte.
#include <QPainter>

#include <cmath>

#include "platform/graphics/graphics_state.h"
#include "platform/graphics/text_layout.h"
#include "platform/testing/test_hooks_internal.h"

namespace {

// A glyph up to this much wider than its cells is drawn unscaled: its ink
// rarely fills the advance, and scaling blurs it.
constexpr qreal kSqueezeTolerance = 1.0;

// Draws the characters and answers the cells they take in the image.
QRect DrawChars(layer::PresentationSpace& ps, QImage& image, const POINTL& start,
                const std::vector<layer::LaidOutChar>& chars)
{
    const QFont& font = layer::CurrentFont(ps);
    const layer::FontMeasure measure = layer::Measure(font);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(layer::ColorOf(ps.color));
    const int baseline = image.height() - start.y;
    const int width = chars.empty() ? 0 : chars.back().x + chars.back().advance;
    const QRect cells(start.x, baseline - measure.ascent, width, measure.height);
    if (ps.backMix == BM_OVERPAINT && !chars.empty()) {
        // One fill for the whole run: rows are drawn 256 cells at a time.
        painter.fillRect(cells, layer::ColorOf(ps.backColor));
    }
    for (const layer::LaidOutChar& c : chars) {
        if (c.glyph == U' ') {
            continue;
        }
        const QRect cell(start.x + c.x, baseline - measure.ascent, c.advance, measure.height);
        const QString text = QString::fromUcs4(&c.glyph, 1);
        const qreal natural = layer::NaturalAdvance(font, painter, c.glyph);
        painter.save();
        painter.setClipRect(cell);
        painter.translate(cell.x(), baseline);
        if (natural > c.advance + kSqueezeTolerance) {
            // Wider glyphs (PC glyphs, the substitute, a proportional font's
            // wide letters) are squeezed into the cells their bytes take.
            painter.scale(c.advance / natural, 1.0);
        } else if (natural < c.advance) {
            // Narrower ones stand in the middle of their cells.
            painter.translate(std::floor((c.advance - natural) / 2), 0);
        }
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    }
    return cells;
}

}  // namespace

BOOL GpiMove(HPS hps, const POINTL* point)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || point == nullptr) {
        return FALSE;
    }
    ps->position = *point;
    return TRUE;
}

LONG GpiCharStringAt(HPS hps, const POINTL* start, LONG length, const char* bytes)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || start == nullptr || length < 0 || (length > 0 && bytes == nullptr)) {
        return GPI_ERROR;
    }
    const std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(length));
    const std::vector<layer::LaidOutChar> chars = layer::Layout(layer::CurrentFont(*ps), text);
    const int width = chars.empty() ? 0 : chars.back().x + chars.back().advance;
    testhooks::internal::NoteDrawnText(ps->window, text);
    if (QImage* image = layer::PixelsSkipped() ? nullptr : layer::BackingImage(ps->window)) {
        // Every glyph is clipped to its cells.
        layer::ShowImage(ps->window, DrawChars(*ps, *image, *start, chars));
    }
    ps->position = POINTL{start->x + width, start->y};
    return 1;
}

LONG GpiCharString(HPS hps, LONG length, const char* bytes)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    const POINTL start = ps->position;
    return GpiCharStringAt(hps, &start, length, bytes);
}

BOOL GpiQueryCharStringPosAt(HPS hps, const POINTL* start, ULONG /*options*/, LONG length,
                             const char* bytes, const LONG* /*increments*/, POINTL* positions)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || start == nullptr || positions == nullptr || length < 0 ||
        (length > 0 && bytes == nullptr)) {
        return FALSE;
    }
    const std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(length));
    std::size_t byte = 0;
    int end = 0;
    for (const layer::LaidOutChar& c : layer::Layout(layer::CurrentFont(*ps), text)) {
        positions[byte++] = POINTL{start->x + c.x, start->y};
        if (c.bytes == 2) {
            // The second byte sits half-way, which keeps x rising.
            positions[byte++] = POINTL{start->x + c.x + c.advance / 2, start->y};
        }
        end = c.x + c.advance;
    }
    positions[byte] = POINTL{start->x + end, start->y};
    return TRUE;
}
