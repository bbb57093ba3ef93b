// Which rows of the mark highlighting a Shift+movement key repaints: all of
// them for the first key of a run, afterwards only those the move touched.
#include <gtest/gtest.h>

#include <optional>

#include "commands/shift_marking.h"
#include "editor_with_keys.h"
#include "platform/keys.h"
#include "view/painting.h"

namespace {

struct RowsCase {
    std::uint8_t key;
    bool box;
    int row;
    std::int32_t anchorLine;
    std::int32_t endLine;
    std::int32_t topLine;
    std::optional<RowRange> rows;
};

TEST(MarkingKeys, AreTheEightMovementKeys)
{
    int marking = 0;
    for (int key = 0; key < 256; ++key) {
        marking += IsMarkingKey(static_cast<std::uint8_t>(key));
    }
    EXPECT_EQ(marking, 8);
    for (USHORT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PAGEUP, VK_PAGEDOWN, VK_HOME, VK_END}) {
        EXPECT_TRUE(IsMarkingKey(static_cast<std::uint8_t>(key))) << key;
    }
}

TEST(MarkingKeys, RepaintTheRowsTheMoveTouched)
{
    const RowsCase cases[] = {
        {VK_UP, false, 3, 0, 5, 2, RowRange{3, 4}},
        {VK_UP, true, 3, 0, 5, 2, RowRange{3, 4}},
        {VK_DOWN, false, 4, 0, 6, 2, RowRange{3, 4}},
        {VK_DOWN, true, 4, 0, 6, 2, RowRange{3, 4}},
        {VK_DOWN, false, 0, 0, 2, 2, std::nullopt},
        {VK_DOWN, true, 0, 0, 2, 2, std::nullopt},
        {VK_LEFT, false, 4, 9, 6, 2, RowRange{4, 5}},
        {VK_RIGHT, false, 4, 9, 6, 2, RowRange{4, 5}},
        // A box whose end is above its anchor: the rows between the two.
        {VK_LEFT, true, 4, 10, 6, 2, RowRange{4, 8}},
        {VK_RIGHT, true, 4, 10, 6, 2, RowRange{4, 8}},
        {VK_RIGHT, true, 8, 6, 10, 2, RowRange{0, 8}},
        {VK_LEFT, true, 4, 6, 6, 2, RowRange{0, 4}},
        {VK_PAGEUP, false, 5, 0, 7, 2, RowRange{0, 5}},
        {VK_PAGEDOWN, true, 5, 0, 7, 2, RowRange{0, 5}},
        {VK_HOME, false, 5, 0, 7, 2, RowRange{0, 5}},
        {VK_END, true, 5, 0, 7, 2, RowRange{0, 5}},
    };
    for (const RowsCase& c : cases) {
        const MarkState mark{c.anchorLine, 0, c.endLine, 0};
        const std::optional<RowRange> rows = RowsAfterMarkingKey(c.key, c.box, c.row, mark, c.topLine);
        ASSERT_EQ(rows.has_value(), c.rows.has_value()) << int{c.key} << " row " << c.row;
        if (rows) {
            EXPECT_EQ(rows->first, c.rows->first) << int{c.key} << " box " << c.box;
            EXPECT_EQ(rows->last, c.rows->last) << int{c.key} << " box " << c.box;
        }
    }
}

class MarkRepaint : public EditorWithKeys {
protected:
    // Whether the row's text shows the mark's colours (white on black)
    // rather than the text's: then most of its cells are black.
    static bool Highlighted(int row)
    {
        const testhooks::WindowImage image = testhooks::GrabWindowImage(g_editor.windows.edit, false);
        const int top = (row + 1) * kH - kAscent;
        const int cells = static_cast<int>(kLines[static_cast<std::size_t>(row)].size());
        int black = 0;
        for (int y = top; y < top + kH; ++y) {
            for (int x = 0; x < cells * kW; ++x) {
                black += (image.At(x, y) & 0xFFFFFF) == 0;
            }
        }
        return 2 * black > cells * kW * kH;
    }
};

TEST_F(MarkRepaint, TheFirstKeyOfARunRepaintsEveryRowLaterKeysOnlyTheirOwn)
{
    // A mark from line 6 up to the cursor, not yet shown.
    g_editor.flags.markActive = true;
    g_editor.mark = MarkState{6, 0, 0, 0};
    RepaintView();
    for (int row = 0; row <= 6; ++row) {
        ASSERT_FALSE(Highlighted(row)) << row;
    }

    Press(keys::Virtual(VK_DOWN, KC_SHIFT));
    EXPECT_FALSE(Highlighted(0));
    for (int row = 1; row <= 5; ++row) {
        EXPECT_TRUE(Highlighted(row)) << "lines 1 to 5 are marked now: " << row;
    }
    EXPECT_FALSE(Highlighted(6));

    RepaintView();  // the highlighting goes; the run goes on
    Press(keys::Virtual(VK_DOWN, KC_SHIFT));
    EXPECT_TRUE(Highlighted(2)) << "the row the cursor came to";
    for (int row = 3; row <= 5; ++row) {
        EXPECT_FALSE(Highlighted(row)) << "rows the move did not touch are left: " << row;
    }
}

}  // namespace
