#include "platform/graphics/text_layout.h"
#include "platform/windows/lasting.h"

#include <QFontMetricsF>

#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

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

// Advances of a font, cached per character: layout runs for every drawn
// line and every cursor move.  The font is told once per layout, since
// naming it (its key) costs more than measuring a glyph.
class AdvanceCache {
public:
    void Use(const QFont& font)
    {
        QString key = font.key();
        if (key != fontKey_) {
            fontKey_ = std::move(key);
            advances_.clear();
            metrics_.emplace(font);
            cellWidth_ = static_cast<int>(std::lround(metrics_->horizontalAdvance(QLatin1Char('x'))));
        }
    }

    int Advance(char32_t glyph)
    {
        auto it = advances_.find(glyph);
        if (it != advances_.end()) {
            return it->second;
        }
        const int advance = static_cast<int>(
            std::lround(metrics_->horizontalAdvance(QString::fromUcs4(&glyph, 1))));
        advances_.emplace(glyph, advance);
        return advance;
    }

    int CellWidth() const { return cellWidth_; }

private:
    QString fontKey_;
    std::optional<QFontMetricsF> metrics_;
    std::unordered_map<char32_t, int> advances_;
    int cellWidth_ = 0;
};

AdvanceCache& Cache()
{
    return layer::Lasting<AdvanceCache>();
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

FontMeasure MeasureFont(const QFont& font)
{
    const QFontMetricsF metrics(font);
    FontMeasure measure;
    measure.ascent = static_cast<int>(std::ceil(metrics.ascent()));
    measure.descent = static_cast<int>(std::ceil(metrics.descent()));
    measure.height = measure.ascent + measure.descent;
    measure.cellWidth = static_cast<int>(std::lround(metrics.horizontalAdvance(QLatin1Char('x'))));
    return measure;
}

std::vector<LaidOutChar> Layout(const QFont& font, std::string_view bytes)
{
    std::vector<LaidOutChar> chars;
    chars.reserve(bytes.size());
    AdvanceCache& advances = Cache();
    advances.Use(font);
    const int cell = FixedCellActive() ? g_fixedCell.width : advances.CellWidth();
    int x = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t glyph = 0;
        const std::size_t taken = cp932::DecodeChar(bytes.substr(i), &glyph);
        const auto first = static_cast<unsigned char>(bytes[i]);
        const bool control = taken == 1 && (first < 0x20 || first == 0x7F);
        if (control) {
            glyph = first == 0x7F ? kDeleteGlyph : kControlGlyphs[first];
        }
        int advance = 0;
        if (FixedCellActive() || control || glyph == cp932::kSubstitute) {
            // Control glyphs and substitutes keep the cells their bytes take.
            advance = cell * static_cast<int>(taken);
        } else {
            advance = advances.Advance(glyph);
        }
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
