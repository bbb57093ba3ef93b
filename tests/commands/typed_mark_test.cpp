// Marking starts at the line as the user sees it: text typed on the line and
// not committed yet is what Shift+Left marks.
#include <gtest/gtest.h>

#include <cstring>

#include "editor_with_keys.h"

namespace {

class TypedMark : public RunningEditor {};

TEST_F(TypedMark, ShiftLeftAfterTypingMarksTheTypedText)
{
    UseFixedCells();
    ASSERT_TRUE(StartOnFile("a.txt", "ab\r\n"));
    // "ab" became "abcd" in the line buffer, the cursor after it.
    LineBuffer& buffer = *g_editor.text.buffer;
    std::memcpy(buffer.data, "abcd", 4);
    buffer.length = 4;
    buffer.dirty = 1;
    g_editor.view.cursorColumn = 4;

    const CharMsg shiftLeft = keys::Virtual(VK_LEFT, KC_SHIFT);
    WinSendMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(shiftLeft), CharMsgMp2(shiftLeft));
    Settle();

    ASSERT_TRUE(g_editor.flags.markActive);
    EXPECT_EQ(g_editor.mark.anchorColumn, 4) << "not clamped to the stored two bytes";
    EXPECT_EQ(g_editor.mark.endColumn, 3);
    const std::optional<LineEntry> line = LineIndexEntry(g_editor.text.lines, 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(std::string(line->text, line->length), "abcd") << "the typed text was committed first";
}

}  // namespace
