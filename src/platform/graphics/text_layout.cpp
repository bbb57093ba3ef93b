#include "platform/graphics/text_layout.h"
#include "platform/windows/lasting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/testing/test_hooks_graphics.h"

namespace layer {
namespace {

struct FixedCell {
    int width = 0;
    int height = 0;
    int ascent = 0;
};

FixedCell g_fixedCell;

// The glyphs the PC character set gives the control codes, so tabs, the
// line-end mark and the line-number separator show as something.
constexpr char32_t kControlGlyphs[32] = {
    U'\u30FB', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kDeleteGlyph = U'\u2302';

FontMeasure MeasureNow(const QFont& font)
{
    const QFontMetricsF metrics(font);
    FontMeasure measure;
    measure.ascent = static_cast<int>(std::ceil(metrics.ascent()));
    measure.descent = static_cast<int>(std::ceil(metrics.descent()));
    measure.height = measure.ascent + measure.descent;
    measure.cellWidth = static_cast<int>(std::lround(metrics.horizontalAdvance(QLatin1Char('x'))));
    return measure;
}

// What is known of the fonts used last: layout runs for every drawn line and
// every cursor move, and comparing a font with one kept (the same shared
// font, as a presentation space hands it out) costs less than measuring it.
struct FontFacts {
    QFont font;
    FontMeasure measure;
    int dpi = 0;  // of the device `advances` were measured on; 0: none yet
    std::unordered_map<char32_t, int> advances;
};

class FontFactsCache {
public:
    FontFacts& Of(const QFont& font)
    {
        for (FontFacts& facts : fonts_) {
            if (facts.font == font) {
                return facts;
            }
        }
        if (fonts_.size() < kFonts) {
            fonts_.push_back(FontFacts{font, MeasureNow(font), 0, {}});
            return fonts_.back();
        }
        FontFacts& replaced = fonts_[next_];
        next_ = (next_ + 1) % kFonts;
        replaced = FontFacts{font, MeasureNow(font), 0, {}};
        return replaced;
    }

private:
    static constexpr std::size_t kFonts = 8;
    std::vector<FontFacts> fonts_;
    std::size_t next_ = 0;
};

FontFactsCache& Cache()
{
    return layer::Lasting<FontFactsCache>();
}

}  // namespace

bool FixedCellActive() { return g_fixedCell.width > 0; }

FontMeasure Measure(const QFont& font)
{
    if (FixedCellActive()) {
        return FontMeasure{g_fixedCell.height, g_fixedCell.ascent,
                           g_fixedCell.height - g_fixedCell.ascent, g_fixedCell.width};
    }
    return MeasureFont(font);
}

FontMeasure MeasureFont(const QFont& font) { return Cache().Of(font).measure; }

int NaturalAdvance(const QFont& font, const QPainter& painter, char32_t glyph)
{
    FontFacts& facts = Cache().Of(font);
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : 0;
    if (facts.dpi != dpi) {
        facts.advances.clear();
        facts.dpi = dpi;
    }
    const auto [known, added] = facts.advances.try_emplace(glyph, 0);
    if (added) {
        known->second = painter.fontMetrics().horizontalAdvance(QString::fromUcs4(&glyph, 1));
    }
    return known->second;
}

std::vector<LaidOutChar> Layout(const QFont& font, std::string_view bytes)
{
    std::vector<LaidOutChar> chars;
    chars.reserve(bytes.size());
    // Every character stands on the text grid: one cell per byte, whatever
    // advance the font gives its glyph, so columns, clicks and boxes line up
    // in every font (full-width glyphs are rarely exactly two half-widths).
    const int cell = FixedCellActive() ? g_fixedCell.width : Cache().Of(font).measure.cellWidth;
    int x = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t glyph = 0;
        const std::size_t taken = cp932::DecodeChar(bytes.substr(i), &glyph);
        const auto first = static_cast<unsigned char>(bytes[i]);
        if (taken == 1 && (first < 0x20 || first == 0x7F)) {
            glyph = first == 0x7F ? kDeleteGlyph : kControlGlyphs[first];
        }
        const int advance = cell * static_cast<int>(taken);
        chars.push_back(LaidOutChar{glyph, static_cast<int>(taken), x, advance});
        x += advance;
        i += taken;
    }
    return chars;
}

}  // namespace layer

namespace testhooks {

void UseFixedCellFont(int cellWidth, int cellHeight, int ascent)
{
    layer::g_fixedCell = layer::FixedCell{cellWidth, cellHeight, ascent};
}

}  // namespace testhooks
