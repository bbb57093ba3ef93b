// Typing with real key events: a short CP932 line, Enter and another
// character reach the text through the layer's translation and the
// dispatch, and the save writes exactly those bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "running_editor.h"
#include "platform/test_hooks_keys.h"
#include "store/file_saving.h"
#include "view/view_geometry.h"

namespace {

class Typing : public RunningEditor {
protected:
    // Presses and releases the key: `keys` names it, or `text` gives its
    // character.
    void Stroke(const std::string& keys, const std::string& text = "")
    {
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, false}));
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, true}));
        Settle();
    }

    std::string SavedBytes(const std::string& name)
    {
        std::ifstream in(scratch_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(Typing, ALineTypedWithRealKeysIsSavedAsCp932)
{
    UseFixedCells();
    ASSERT_TRUE(StartOnFile("typed.txt", "first\r\n"));
    g_editor.flags.autoIndent = true;
    g_editor.flags.insertMode = true;

    Stroke("", " ");
    Stroke("", "a");
    Stroke("", "漢");
    Stroke("", "ｶ");  // half-width katakana: one byte
    Stroke("Return");
    EXPECT_EQ(CurrentLineIndex(), 1);
    EXPECT_EQ(CursorBytePosition(), 1) << "indented under the a";
    Stroke("", "z");

    ASSERT_TRUE(SaveFile());
    EXPECT_EQ(SavedBytes("typed.txt"), " a\x8A\xBF\xB6\r\n zfirst\r\n\x1A");
}

}  // namespace
