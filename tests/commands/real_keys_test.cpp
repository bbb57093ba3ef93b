// Real Qt key events to the edit window, through the layer's translation,
// the queue and the dispatch: the cursor moves, Shift marks, releases do
// nothing, and the text cursor and the status line show where it went.
#include <gtest/gtest.h>

#include "editor_with_keys.h"
#include "platform/testing/test_hooks_keys.h"
#include "view/painting.h"

namespace {

class RealKeys : public EditorWithKeys {
protected:
    // Presses and releases the key as the keyboard does.
    void Stroke(const std::string& keys)
    {
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, "", false}));
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, "", true}));
        Settle();
    }

    static std::vector<std::uint32_t> StatusStrip()
    {
        const testhooks::WindowImage frame = testhooks::GrabWindowImage(g_editor.windows.frame, false);
        const RECTL strip = g_editor.view.statusRect;
        std::vector<std::uint32_t> pixels;
        for (int y = frame.height - strip.yTop; y < frame.height - strip.yBottom; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                pixels.push_back(frame.At(x, y));
            }
        }
        return pixels;
    }

    // The columns where the text cursor is drawn over the window's image.
    static std::vector<int> TextCursorColumns()
    {
        const HWND edit = g_editor.windows.edit;
        const testhooks::WindowImage with = testhooks::GrabWindowImage(edit, true);
        const testhooks::WindowImage without = testhooks::GrabWindowImage(edit, false);
        std::vector<int> columns;
        for (int x = 0; x < with.width; ++x) {
            for (int y = 0; y < with.height; ++y) {
                if (with.At(x, y) != without.At(x, y)) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
};

TEST_F(RealKeys, MoveAndMarkWithTheCursorAndStatusLineFollowing)
{
    const std::vector<std::uint32_t> statusAtStart = StatusStrip();

    Stroke("Down");
    Stroke("Down");
    Stroke("End");
    EXPECT_EQ(CurrentLineIndex(), 2);
    EXPECT_EQ(CursorBytePosition(), 15) << "the end of 漢字 kanji here";
    Stroke("Shift+Left");
    Stroke("Shift+Left");
    EXPECT_EQ(CursorBytePosition(), 13);
    ASSERT_TRUE(g_editor.flags.markActive);
    EXPECT_EQ(g_editor.mark.anchorColumn, 15);
    EXPECT_EQ(g_editor.mark.endColumn, 13);
    EXPECT_EQ(g_editor.mark.endLine, 2);

    const std::vector<int> cursor = TextCursorColumns();
    ASSERT_FALSE(cursor.empty()) << "the text cursor is shown";
    EXPECT_EQ(cursor.front(), 13 * kW) << "at the cursor's cell";
    EXPECT_EQ(g_editor.view.cursorYOffset, 2 * kH);

    const std::vector<std::uint32_t> statusAfter = StatusStrip();
    EXPECT_NE(statusAfter, statusAtStart) << "the position shown changed";
    DrawStatusLine();
    EXPECT_EQ(StatusStrip(), statusAfter) << "and it shows the cursor's position and the mark";
    EXPECT_EQ(TextLines(), kLines);
}

}  // namespace

namespace {

// Esc is the key a user presses to get out of anything; when no command is
// bound to it, it leaves the text alone instead of typing an ESC byte.
TEST_F(RealKeys, AnUnboundEscTypesNothing)
{
    for (const char* keys : {"Esc", "Shift+Esc"}) {
        Stroke(keys);
        const LineBuffer& buffer = *g_editor.text.buffer;
        EXPECT_EQ(std::string(buffer.data, buffer.length), kLines[0]) << keys;
        EXPECT_EQ(CursorBytePosition(), 0) << keys;
        EXPECT_EQ(buffer.dirty, 0) << keys;
    }
}

}  // namespace
