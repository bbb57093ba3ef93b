// Fonts of presentation spaces: the default font, logical fonts made from
// font attributes, and their metrics.
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/text_layout.h"

namespace layer {
namespace {

constexpr int kDefaultPixelSize = 16;

// Fixed pitch with Japanese glyphs: the status line and the text grid
// assume equal widths.
const char* const kPreferredFamilies[] = {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic"};

QFont MakeDefaultFont()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family : kPreferredFamilies) {
        if (installed.contains(QString::fromLatin1(family))) {
            QFont font(QString::fromLatin1(family));
            font.setPixelSize(kDefaultPixelSize);
            font.setKerning(false);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kDefaultPixelSize);
    font.setKerning(false);
    return font;
}

void CopyFaceName(const QString& family, char (&target)[32])
{
    std::memset(target, 0, sizeof target);
    const std::string bytes = cp932::FromUtf8(family.toStdString());
    std::memcpy(target, bytes.data(), std::min(bytes.size(), sizeof target - 1));
}

// The installed family a stored face name stands for: the same name, or the
// first family whose CP932 name starts with the stored bytes (the settings
// keep only a prefix of the face name).
QString FamilyFor(const char* face)
{
    const std::string wanted(face, strnlen(face, 32));
    if (wanted.empty()) {
        return DefaultFont().family();
    }
    QString prefixMatch;
    for (const QString& family : QFontDatabase::families()) {
        const std::string name = cp932::FromUtf8(family.toStdString());
        if (name == wanted) {
            return family;
        }
        if (prefixMatch.isEmpty() && name.compare(0, wanted.size(), wanted) == 0) {
            prefixMatch = family;
        }
    }
    return prefixMatch;
}

// The largest pixel size whose row height does not pass the asked one.
int PixelSizeFor(const QFont& family, int maxHeight)
{
    QFont probe = family;
    int best = 6;
    for (int size = 6; size <= 128; ++size) {
        probe.setPixelSize(size);
        if (MeasureFont(probe).height > maxHeight) {
            break;
        }
        best = size;
    }
    return best;
}

}  // namespace

const QFont& DefaultFont()
{
    static const QFont font = MakeDefaultFont();
    return font;
}

const QFont& CurrentFont(const PresentationSpace& ps)
{
    auto it = ps.logicalFonts.find(ps.charSet);
    return it == ps.logicalFonts.end() ? DefaultFont() : it->second.font;
}

}  // namespace layer

BOOL GpiQueryFontMetrics(HPS hps, LONG length, FONTMETRICS* metrics)
{
    const layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || metrics == nullptr || length < static_cast<LONG>(sizeof(FONTMETRICS))) {
        return FALSE;
    }
    const QFont& font = layer::CurrentFont(*ps);
    const layer::FontMeasure measure = layer::Measure(font);
    *metrics = FONTMETRICS{};
    layer::CopyFaceName(QFontInfo(font).family(), metrics->szFamilyname);
    layer::CopyFaceName(QFontInfo(font).family(), metrics->szFacename);
    metrics->usCodePage = 932;
    metrics->fsDefn = 1;
    metrics->lMaxBaselineExt = measure.height;
    metrics->lAveCharWidth = measure.cellWidth;
    metrics->lMaxCharInc = measure.cellWidth * 2;
    metrics->lMaxAscender = measure.ascent;
    metrics->lMaxDescender = measure.descent;
    metrics->lEmHeight = font.pixelSize();
    return TRUE;
}

LONG GpiCreateLogFont(HPS hps, const char* /*name*/, LONG lcid, const FATTRS* attributes)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || attributes == nullptr || lcid <= 0) {
        return GPI_ERROR;
    }
    const QString family = layer::FamilyFor(attributes->szFacename);
    const bool matched = !family.isEmpty();
    QFont font = matched ? QFont(family) : layer::DefaultFont();
    font.setKerning(false);
    font.setBold(attributes->fsSelection & FATTR_SEL_BOLD);
    font.setItalic(attributes->fsSelection & FATTR_SEL_ITALIC);
    font.setUnderline(attributes->fsSelection & FATTR_SEL_UNDERSCORE);
    font.setPixelSize(attributes->lMaxBaselineExt > 0
                          ? layer::PixelSizeFor(font, attributes->lMaxBaselineExt)
                          : layer::DefaultFont().pixelSize());
    // Redefining a selected id replaces it.
    ps->logicalFonts[lcid] = layer::FontChoice{font, *attributes};
    return matched ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || (lcid != 0 && ps->logicalFonts.count(lcid) == 0)) {
        return FALSE;
    }
    ps->charSet = lcid;
    return TRUE;
}
