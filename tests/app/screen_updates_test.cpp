// The screen shows only what was drawn again after each key, and nothing
// older: the edit window and the status strip as the screen last composed
// them match the windows' images (with the text cursor over the edit
// window's), through typing, deleting, breaking lines, moving and scrolling.
#include <gtest/gtest.h>

#include "running_editor.h"

#include <string>

#include "core/editor_state.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_keys.h"

namespace {

class ScreenUpdates : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        UseFixedCells();
        std::string text;
        for (int i = 0; i < 60; ++i) {
            text += "line " + std::to_string(i) + " \x8A\xBF\x8E\x9A\r\n";  // 漢字
        }
        ASSERT_TRUE(StartOnFile("lines.txt", text));
    }

    void Stroke(const std::string& keys, const std::string& text)
    {
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, false}));
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, true}));
        Settle();
    }

    // Rows of `shown` that differ from `expected` within the rectangle from
    // (left, top) to (right, bottom), image coordinates.
    static int RowsDiffering(const testhooks::WindowImage& shown, const testhooks::WindowImage& expected,
                             int left, int top, int right, int bottom)
    {
        int rows = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if ((shown.At(x, y) & 0xFFFFFF) != (expected.At(x, y) & 0xFFFFFF)) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

TEST_F(ScreenUpdates, TheScreenShowsTheWindowsAsDrawnAfterEveryKey)
{
    const struct {
        const char* keys;
        const char* text;
    } strokes[] = {
        {"", "x"},      {"", "y"},         {"Backspace", ""}, {"Return", ""}, {"Right", ""},
        {"Right", ""},  {"Down", ""},      {"End", ""},       {"Return", ""}, {"Backspace", ""},
        {"Insert", ""}, {"", "z"},         {"Insert", ""},    {"Up", ""},     {"Delete", ""},
        {"Home", ""},   {"PgDown", ""},    {"", "q"},         {"PgUp", ""},   {"Left", ""},
    };
    const HWND edit = g_editor.windows.edit;
    const HWND frame = g_editor.windows.frame;
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(std::string(stroke.keys) + stroke.text);
        Stroke(stroke.keys, stroke.text);

        const testhooks::WindowImage drawn = testhooks::GrabWindowImage(edit, true);
        const testhooks::WindowImage shown = testhooks::GrabShownWindow(edit);
        ASSERT_EQ(shown.width, drawn.width);
        ASSERT_EQ(shown.height, drawn.height);
        EXPECT_EQ(RowsDiffering(shown, drawn, 0, 0, drawn.width, drawn.height), 0) << "the edit window";

        // The frame's own image holds the status strip; its bars and the
        // edit window are widgets over it.
        const testhooks::WindowImage frameDrawn = testhooks::GrabWindowImage(frame, false);
        const testhooks::WindowImage frameShown = testhooks::GrabShownWindow(frame);
        ASSERT_EQ(frameShown.height, frameDrawn.height);
        const RECTL& strip = g_editor.view.statusRect;
        EXPECT_EQ(RowsDiffering(frameShown, frameDrawn, strip.xLeft, frameDrawn.height - strip.yTop, strip.xRight,
                                frameDrawn.height - strip.yBottom),
                  0)
            << "the status strip";
    }
}

}  // namespace
