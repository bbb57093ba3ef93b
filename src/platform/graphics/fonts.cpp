// Fonts of presentation spaces: the default font, logical fonts made from
// font attributes, their metrics, and the fonts the system offers.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/text_layout.h"

namespace layer {
namespace {

constexpr int kDefaultPixelSize = 16;
// Sizes offered for fixed-pitch families beside the scalable face.
constexpr int kImageSizes[] = {12, 14, 16, 18, 20, 24};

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

// One offered font: a family at a pixel size, 0 for the scalable face.
struct OfferedFont {
    QString family;
    int pixelSize = 0;
};

// A number that names the offered font across runs: a 31-bit FNV-1a hash
// of the family's name and the size, never 0 (0 means "no match number").
LONG MatchNumber(const OfferedFont& offered)
{
    std::uint32_t hash = 2166136261u;
    const QByteArray name = offered.family.toUtf8();
    for (const char byte : name) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    for (int shift = 0; shift < 32; shift += 8) {
        hash = (hash ^ ((static_cast<std::uint32_t>(offered.pixelSize) >> shift) & 0xFF)) * 16777619u;
    }
    const auto number = static_cast<LONG>(hash & 0x7FFFFFFF);
    return number == 0 ? 1 : number;
}

QFont FontOf(const OfferedFont& offered)
{
    QFont font(offered.family);
    font.setPixelSize(offered.pixelSize > 0 ? offered.pixelSize : kDefaultPixelSize);
    font.setKerning(false);
    return font;
}

// Fixed pitch as the text grid sees it: Qt's flag, or letters of equal
// advances, which also takes in the Japanese fonts whose half-width letters
// are fixed and whose full-width ones are twice as wide (dual spacing).
bool IsFixedPitch(const QString& family)
{
    if (QFontDatabase::isFixedPitch(family)) {
        return true;
    }
    QFont font(family);
    font.setPixelSize(kDefaultPixelSize);
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(QLatin1Char('i'));
    return narrow > 0 && narrow == metrics.horizontalAdvance(QLatin1Char('W')) &&
           narrow == metrics.horizontalAdvance(QLatin1Char('m'));
}

std::vector<OfferedFont> OfferedFonts()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    std::vector<OfferedFont> offered;
    for (const QString& family : families) {
        // Private families and aliases (which name another listed family)
        // are not offered.
        const OfferedFont scalable{family, 0};
        if (QFontDatabase::isPrivateFamily(family) || QFontInfo(FontOf(scalable)).family() != family) {
            continue;
        }
        // A symbol font draws no letters: a text chosen in it would show
        // pictures, and no kanji at all.
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) {
            continue;
        }
        offered.push_back(scalable);
        if (IsFixedPitch(family)) {
            for (const int size : kImageSizes) {
                offered.push_back(OfferedFont{family, size});
            }
        }
    }
    return offered;
}

FONTMETRICS Describe(const QFont& font, const QString& family, const FontMeasure& measure)
{
    FONTMETRICS metrics{};
    CopyFaceName(family, metrics.szFamilyname);
    CopyFaceName(family, metrics.szFacename);
    metrics.usCodePage = 932;
    metrics.fsDefn = 1;
    metrics.lMaxBaselineExt = measure.height;
    metrics.lAveCharWidth = measure.cellWidth;
    metrics.lMaxCharInc = measure.cellWidth * 2;
    metrics.lMaxAscender = measure.ascent;
    metrics.lMaxDescender = measure.descent;
    metrics.lEmHeight = font.pixelSize();
    return metrics;
}

FONTMETRICS RecordOf(const OfferedFont& offered)
{
    const QFont font = FontOf(offered);
    FONTMETRICS metrics = Describe(font, offered.family, MeasureFont(font));
    const bool japanese =
        QFontDatabase::writingSystems(offered.family).contains(QFontDatabase::Japanese);
    metrics.usCodePage = japanese ? 932 : 0;
    metrics.fsDefn = offered.pixelSize == 0 ? 1 : 0;
    metrics.lMatch = MatchNumber(offered);
    return metrics;
}

// The offered image font a stored match number names, if any.
bool FindImageFont(LONG match, OfferedFont* found)
{
    if (match <= 0) {
        return false;
    }
    for (const QString& family : QFontDatabase::families()) {
        for (const int size : kImageSizes) {
            const OfferedFont offered{family, size};
            if (MatchNumber(offered) == match) {
                *found = offered;
                return true;
            }
        }
    }
    return false;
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
    *metrics = layer::Describe(font, QFontInfo(font).family(), layer::Measure(font));
    return TRUE;
}

LONG GpiQueryFonts(HPS hps, ULONG options, const char* faceName, LONG* count, LONG recordLength,
                   FONTMETRICS* metrics)
{
    if (layer::FindPS(hps) == nullptr || count == nullptr || *count < 0 ||
        (options & (QF_PUBLIC | QF_PRIVATE)) == 0 ||
        (*count > 0 && (metrics == nullptr || recordLength < static_cast<LONG>(sizeof(FONTMETRICS))))) {
        return GPI_ALTERROR;
    }
    const std::string wanted = faceName ? std::string(faceName) : std::string();
    std::vector<layer::OfferedFont> offered;
    for (layer::OfferedFont& font : layer::OfferedFonts()) {
        if (wanted.empty() || cp932::FromUtf8(font.family.toStdString()) == wanted) {
            offered.push_back(std::move(font));
        }
    }
    const LONG total = static_cast<LONG>(offered.size());
    const LONG stored = std::min(*count, total);
    for (LONG i = 0; i < stored; ++i) {
        auto* record = reinterpret_cast<FONTMETRICS*>(reinterpret_cast<char*>(metrics) +
                                                      static_cast<std::size_t>(i) * recordLength);
        *record = layer::RecordOf(offered[static_cast<std::size_t>(i)]);
    }
    *count = stored;
    return total - stored;
}

LONG GpiCreateLogFont(HPS hps, const char* /*name*/, LONG lcid, const FATTRS* attributes)
{
    layer::PresentationSpace* ps = layer::FindPS(hps);
    if (ps == nullptr || attributes == nullptr || lcid <= 0) {
        return GPI_ERROR;
    }
    // A match number from the font list names the family and size exactly;
    // the face name alone may be a stored prefix.
    layer::OfferedFont image;
    const bool imageFont = layer::FindImageFont(attributes->lMatch, &image);
    const QString family = imageFont ? image.family : layer::FamilyFor(attributes->szFacename);
    const bool matched = !family.isEmpty();
    QFont font = matched ? QFont(family) : layer::DefaultFont();
    font.setKerning(false);
    font.setBold(attributes->fsSelection & FATTR_SEL_BOLD);
    font.setItalic(attributes->fsSelection & FATTR_SEL_ITALIC);
    font.setUnderline(attributes->fsSelection & FATTR_SEL_UNDERSCORE);
    if (imageFont) {
        font.setPixelSize(image.pixelSize);
    } else {
        font.setPixelSize(attributes->lMaxBaselineExt > 0
                              ? layer::PixelSizeFor(font, attributes->lMaxBaselineExt)
                              : layer::DefaultFont().pixelSize());
    }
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
