// The text grid with the real fonts: for the default font and every font
// the layer offers, a double-byte character takes exactly two cells, so a
// line of 20 kanji ends where a line of 40 ASCII characters ends, to the
// pixel, every byte starts on a multiple of the cell width, both in the
// measured positions and in the drawn picture, and Up keeps the byte column.
#include <gtest/gtest.h>

#include "running_editor.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "core/editor_state.h"
#include "platform/gpi.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/win.h"

namespace {

const std::string kAscii = "0123456789ABCDEFGHIJabcdefghijKLMNOPQRST";
// 20 kanji: 漢字 ten times.
const std::string kKanji = [] {
    std::string line;
    for (int i = 0; i < 10; ++i) {
        line += "\x8A\xBF\x8E\x9A";
    }
    return line;
}();

struct NamedFont {
    std::string name;
    FATTRS attributes{};
};

// The attributes the font dialog makes from a font-list record.
FATTRS AttributesOf(const FONTMETRICS& record)
{
    FATTRS attributes{};
    attributes.usRecordLength = sizeof(FATTRS);
    attributes.lMatch = record.lMatch;
    std::memcpy(attributes.szFacename, record.szFacename, sizeof attributes.szFacename);
    attributes.usCodePage = record.usCodePage;
    attributes.lMaxBaselineExt = record.lMaxBaselineExt;
    attributes.lAveCharWidth = record.lAveCharWidth;
    attributes.fsFontUse = FATTR_FONTUSE_NOMIX;
    return attributes;
}

// The default font, then every record of the layer's font list.
std::vector<NamedFont> FontsToCheck(HPS ps)
{
    std::vector<NamedFont> fonts{{"default", g_editor.appearance.editorFont}};
    LONG count = 0;
    const LONG total = GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), nullptr);
    std::vector<FONTMETRICS> records(static_cast<std::size_t>(total));
    count = total;
    EXPECT_EQ(GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), records.data()), 0);
    for (LONG i = 0; i < count; ++i) {
        const FONTMETRICS& record = records[static_cast<std::size_t>(i)];
        std::string name = record.szFacename;
        name += (record.fsDefn & 1) ? " (scalable)" : " " + std::to_string(record.lMaxBaselineExt) + "px high";
        fonts.push_back(NamedFont{name, AttributesOf(record)});
    }
    return fonts;
}

class GlyphCells : public RunningEditor {};

TEST_F(GlyphCells, DoubleByteCharactersTakeTwoCellsInEveryOfferedFont)
{
    ASSERT_TRUE(StartOnFile("grid.txt", kAscii + "\r\n" + kKanji + "\r\n"));
    g_editor.flags.showLineEnds = false;
    // Wide enough for 42 cells of the largest font.
    WinSetWindowPos(g_editor.windows.frame, HWND_TOP, 0, 0, 1400, 400, SWP_SIZE);
    const std::vector<NamedFont> fonts = FontsToCheck(g_editor.view.editPs);
    ASSERT_GT(fonts.size(), 1u) << "the layer offers the installed fonts";
    for (const NamedFont& font : fonts) {
        SCOPED_TRACE(font.name);
        g_editor.appearance.editorFont = font.attributes;
        SelectEditorFont();
        WinInvalidateRect(g_editor.windows.frame, nullptr, TRUE);
        Settle();
        const LONG cell = static_cast<LONG>(g_editor.view.cellWidth);
        const LONG x0 = g_editor.view.editRect.xLeft;
        ASSERT_GT(cell, 0);

        // Measured: every byte position of both lines on the grid.
        for (int line = 0; line < 2; ++line) {
            PlaceCursor(line, 0);
            for (int k = 0; k <= 256; ++k) {
                ASSERT_EQ(g_editor.charPositions[k].x - x0, k * cell) << "line " << line << ", byte " << k;
            }
        }

        // Up from a kanji keeps the byte column.
        PlaceCursor(1, 30);
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {"Up", "", false}));
        Settle();
        EXPECT_EQ(CurrentLineIndex(), 0);
        EXPECT_EQ(CursorBytePosition(), 30) << "Up from the 16th kanji";

        // Drawn: both lines have ink in their 40th cell and none after it.
        const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
        FONTMETRICS metrics{};
        GpiQueryFontMetrics(g_editor.view.editPs, sizeof metrics, &metrics);
        const int rowHeight = static_cast<int>(g_editor.view.cellHeight);
        const int ascent = static_cast<int>(metrics.lMaxAscender);
        const int lastCell = static_cast<int>(x0 + 39 * cell);
        const int end = static_cast<int>(x0 + 40 * cell);
        ASSERT_LT(end + 2 * cell, image.width);
        for (int row = 0; row < 2; ++row) {
            int inkInLastCell = 0;
            int inkAfter = 0;
            // A row's baseline lies on its cell's lower edge.
            const int top = (row + 1) * rowHeight - ascent;
            for (int y = top; y < top + rowHeight; ++y) {
                for (int x = lastCell; x < end + 2 * cell; ++x) {
                    const bool ink = (image.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
                    (x < end ? inkInLastCell : inkAfter) += ink;
                }
            }
            EXPECT_GT(inkInLastCell, 0) << "row " << row << " reaches its 40th cell";
            EXPECT_EQ(inkAfter, 0) << "row " << row << " ends at cell 40";
        }
    }
}

}  // namespace
