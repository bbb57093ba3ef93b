// How CP932 text is laid out: characters split by the lead-byte rule, the
// glyph each one shows (PC glyphs for control bytes, a substitute for bytes
// that do not convert) and its place on the text grid: one cell of the font
// (or of the fixed-cell test font) per byte.  Drawing and position queries
// share this, so they agree.
#pragma once

#include <QFont>

class QPainter;

#include <string_view>
#include <vector>

namespace layer {

struct FontMeasure {
    int height = 0;     // maximum baseline extent: ascent + descent
    int ascent = 0;
    int descent = 0;
    int cellWidth = 0;  // average character width
};

struct LaidOutChar {
    char32_t glyph;
    int bytes;    // 1 or 2
    int x;        // start, relative to the string's start
    int advance;  // the cells its bytes take
};

FontMeasure Measure(const QFont& font);
// The font's own measures, whatever the test font says (for choosing sizes).
FontMeasure MeasureFont(const QFont& font);
std::vector<LaidOutChar> Layout(const QFont& font, std::string_view bytes);
// The advance `font` gives `glyph` on the device of `painter`, which draws
// with that font, as the painter's font metrics measure it; remembered per
// font, since every drawn row asks for the same few glyphs again.
int NaturalAdvance(const QFont& font, const QPainter& painter, char32_t glyph);

// The fixed-cell test font, when a test turned it on.
bool FixedCellActive();

}  // namespace layer
