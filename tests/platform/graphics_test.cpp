// Drawing into a window's image under the offscreen platform, with the
// fixed-cell test font so the pixel arithmetic is exact: byte positions,
// the cells a character fills, overpainting, scrolling and the cursor bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gpi.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/win.h"

namespace {

constexpr int kW = 8;
constexpr int kH = 16;
constexpr int kAscent = 12;

MRESULT PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class Graphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, NULLHANDLE);
        WinCreateMsgQueue(hab_, 0);
        testhooks::UseFixedCellFont(kW, kH, kAscent);
        ASSERT_TRUE(WinRegisterClass(hab_, "Plain", PlainProc, 0, 0));
        hwnd_ = WinCreateWindow(HWND_DESKTOP, "Plain", "", 0, 0, 0, 200, 100, NULLHANDLE, HWND_TOP,
                                1, nullptr, nullptr);
        ASSERT_NE(hwnd_, NULLHANDLE);
        hps_ = WinGetPS(hwnd_);
        RECTL all{0, 0, 200, 100};
        WinFillRect(hps_, &all, CLR_WHITE);
    }
    void TearDown() override
    {
        testhooks::UseFixedCellFont(0, 0, 0);
        WinTerminate(hab_);
    }

    // Whether any pixel of the Qt-space rectangle differs from `rgb`.
    bool AnyPixelOtherThan(int x, int yTop, int width, int height, std::uint32_t rgb, bool cursor = false)
    {
        const testhooks::WindowImage image = testhooks::GrabWindowImage(hwnd_, cursor);
        for (int y = yTop; y < yTop + height; ++y) {
            for (int x0 = x; x0 < x + width; ++x0) {
                if ((image.At(x0, y) & 0xFFFFFF) != rgb) {
                    return true;
                }
            }
        }
        return false;
    }

    HAB hab_ = NULLHANDLE;
    HWND hwnd_ = NULLHANDLE;
    HPS hps_ = NULLHANDLE;
};

TEST_F(Graphics, EveryByteGetsAPositionByTheLeadByteRule)
{
    struct Case {
        std::string bytes;
        std::vector<LONG> xs;  // one per byte, then the end
    };
    const Case cases[] = {
        {"AB", {0, kW, 2 * kW}},
        // あ is two bytes, two cells; its second byte sits half-way.
        {"A\x82\xA0" "B", {0, kW, 2 * kW, 3 * kW, 4 * kW}},
        // Tab and the line-end mark take one cell each.
        {"\t\x1B", {0, kW, 2 * kW}},
        // 0xA0 does not convert: one substitute in its one cell; a lead byte
        // at the very end stands alone.
        {"\xA0" "\x81", {0, kW, 2 * kW}},
        // Half-width katakana is single-byte.
        {"\xB1\xB2", {0, kW, 2 * kW}},
    };
    for (const Case& c : cases) {
        std::vector<POINTL> positions(c.bytes.size() + 1);
        const POINTL start{10, 40};
        ASSERT_TRUE(GpiQueryCharStringPosAt(hps_, &start, 0, static_cast<LONG>(c.bytes.size()),
                                            c.bytes.data(), nullptr, positions.data()));
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_EQ(positions[i].x, 10 + c.xs[i]) << "byte " << i << " of case " << &c - cases;
            EXPECT_EQ(positions[i].y, 40);
        }
    }
}

TEST_F(Graphics, OverpaintFillsTheCellsOfTheDrawnCharactersOnly)
{
    GpiSetColor(hps_, CLR_BLACK);
    GpiSetBackColor(hps_, CLR_RED);
    GpiSetBackMix(hps_, BM_OVERPAINT);
    // Baseline at old y 50: the cells span Qt rows 100-50-12 .. +16.
    const POINTL start{0, 50};
    ASSERT_EQ(GpiCharStringAt(hps_, &start, 3, "a\x82\xA0"), 1);
    const testhooks::WindowImage image = testhooks::GrabWindowImage(hwnd_, false);
    const int top = 100 - 50 - kAscent;
    EXPECT_EQ(image.At(3 * kW - 1, top + 1) & 0xFFFFFF, 0xFF0000u) << "end of the second cell pair";
    EXPECT_EQ(image.At(3 * kW, top + 1) & 0xFFFFFF, 0xFFFFFFu) << "nothing past the text";
    EXPECT_EQ(image.At(0, top - 1) & 0xFFFFFF, 0xFFFFFFu) << "nothing above the row";
    EXPECT_TRUE(AnyPixelOtherThan(0, top, kW, kH, 0xFF0000)) << "the glyph of 'a' is drawn";
}

TEST_F(Graphics, ScrollingMovesPixelsAndLeavesTheUncoveredStrip)
{
    RECTL block{0, 80, 10, 100};  // the top 20 rows, left 10 columns
    WinFillRect(hps_, &block, CLR_BLUE);
    WinScrollWindow(hwnd_, 0, -30, nullptr, nullptr, NULLHANDLE, nullptr, 0);
    // Moved down 30 rows: now at Qt rows 30..49; the old place keeps its
    // pixels until the program paints it.
    EXPECT_FALSE(AnyPixelOtherThan(0, 30, 10, 20, 0x0000FF));
    EXPECT_FALSE(AnyPixelOtherThan(0, 0, 10, 20, 0x0000FF));
    EXPECT_FALSE(AnyPixelOtherThan(0, 55, 10, 20, 0xFFFFFF));
}

TEST_F(Graphics, TheCursorBarIsDrawnOverTheImageNotIntoIt)
{
    ASSERT_TRUE(WinCreateCursor(hwnd_, 20, 10, 2, kH, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    const int top = 100 - 10 - kH;
    EXPECT_TRUE(AnyPixelOtherThan(20, top, 2, kH, 0xFFFFFF, true));
    EXPECT_FALSE(AnyPixelOtherThan(20, top, 2, kH, 0xFFFFFF, false));
    WinShowCursor(hwnd_, FALSE);
    EXPECT_FALSE(AnyPixelOtherThan(20, top, 2, kH, 0xFFFFFF, true));
    EXPECT_TRUE(WinDestroyCursor(hwnd_));
}

TEST_F(Graphics, FontMetricsFollowTheCellAndALogicalFontIsSelectable)
{
    FONTMETRICS metrics{};
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof metrics, &metrics));
    EXPECT_EQ(metrics.lMaxBaselineExt, kH);
    EXPECT_EQ(metrics.lAveCharWidth, kW);
    FATTRS attributes{};
    attributes.usRecordLength = sizeof attributes;
    attributes.lMaxBaselineExt = kH;
    EXPECT_NE(GpiCreateLogFont(hps_, "font", 1, &attributes), GPI_ERROR);
    EXPECT_TRUE(GpiSetCharSet(hps_, 1));
    EXPECT_FALSE(GpiSetCharSet(hps_, 2)) << "an id never defined";
    EXPECT_TRUE(GpiSetCharSet(hps_, 0));
}

// The font list with the fonts' own measures: a count query stores nothing;
// every image font, made again from its record, has exactly the cells the
// record shows ("face - W X H"), since its match number names its size.
TEST_F(Graphics, EveryListedImageFontComesBackWithItsListedCells)
{
    testhooks::UseFixedCellFont(0, 0, 0);
    LONG count = 0;
    const LONG total = GpiQueryFonts(hps_, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), nullptr);
    ASSERT_GT(total, 0);
    EXPECT_EQ(count, 0);
    std::vector<FONTMETRICS> records(static_cast<std::size_t>(total));
    count = total;
    ASSERT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), records.data()), 0);
    ASSERT_EQ(count, total);
    int images = 0;
    for (const FONTMETRICS& record : records) {
        if (record.fsDefn & 1) {
            continue;
        }
        ++images;
        SCOPED_TRACE(std::string(record.szFacename) + " " + std::to_string(record.lEmHeight) + "px");
        FATTRS attributes{};
        attributes.usRecordLength = sizeof attributes;
        attributes.lMatch = record.lMatch;
        std::memcpy(attributes.szFacename, record.szFacename, 8);  // the settings keep 8 bytes
        attributes.lMaxBaselineExt = record.lMaxBaselineExt;
        attributes.lAveCharWidth = record.lAveCharWidth;
        ASSERT_EQ(GpiCreateLogFont(hps_, attributes.szFacename, 1, &attributes), FONT_MATCH);
        ASSERT_TRUE(GpiSetCharSet(hps_, 1));
        FONTMETRICS made{};
        ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof made, &made));
        EXPECT_STREQ(made.szFacename, record.szFacename);
        EXPECT_EQ(made.lMaxBaselineExt, record.lMaxBaselineExt);
        EXPECT_EQ(made.lAveCharWidth, record.lAveCharWidth);
        EXPECT_EQ(made.lEmHeight, record.lEmHeight);
    }
    EXPECT_GT(images, 0) << "the installed fixed-pitch fonts are listed at their sizes";
}

}  // namespace
