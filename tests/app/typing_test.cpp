// Typing with real key events: a short CP932 line, Enter and another
// character reach the text through the layer's translation and the
// dispatch, and the save writes exactly those bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "running_editor.h"
#include "platform/cp932.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "platform/testing/test_hooks_keys.h"
#include "commands/command_id.h"
#include "commands/command_registry.h"
#include "store/file_saving.h"
#include "view/go_to_line.h"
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

// A short program typed, a line marked with Shift+arrows, cut, pasted at the
// end of the remaining line and saved through the save command.
TEST_F(Typing, MarkCutPasteAndSaveWithRealKeys)
{
    UseFixedCells();
    ASSERT_TRUE(StartOnFile("prog.c", ""));
    g_editor.flags.insertMode = true;
    g_editor.flags.autoIndent = false;
    for (const char* text : {"i", "n", "t", " ", "a", ";"}) {
        Stroke("", text);
    }
    Stroke("Return");
    for (const char* text : {"i", "n", "t", " ", "\xE5\xA4\x89", ";"}) {  // 変
        Stroke("", text);
    }
    Stroke("Return");

    Stroke("Ctrl+Home");
    Stroke("Shift+Down");
    ASSERT_TRUE(g_editor.flags.markActive);
    Stroke("Shift+Del");  // cut "int a;" and its line break
    EXPECT_FALSE(g_editor.flags.markActive);
    Stroke("End");
    Stroke("Shift+Ins");  // paste it behind "int 変;"

    ASSERT_TRUE(RunCommand(cmd::kSave));
    EXPECT_EQ(SavedBytes("prog.c"), "int \x95\xCF;int a;\r\n\r\n\x1A");
    EXPECT_FALSE(g_editor.text.documentModified);
}

// A whole line cut and pasted on the open line after the last line lands as
// the last line: no empty line is made, and the open line's own text is not
// copied.
TEST_F(Typing, ALinePastedOnTheOpenLineBecomesTheLastLine)
{
    UseFixedCells();
    ASSERT_TRUE(StartOnFile("two.c", "one\r\ntwo\r\n"));
    g_editor.flags.autoIndent = false;
    Stroke("Ctrl+Home");
    Stroke("Shift+Down");
    Stroke("Shift+Del");  // cut "one" and its line break
    Stroke("Ctrl+End");
    Stroke("Shift+Ins");
    ASSERT_TRUE(RunCommand(cmd::kSave));
    EXPECT_EQ(SavedBytes("two.c"), "two\r\none\r\n\x1A");
}

// 100,000 lines of ordinary text (8.8 MB) pasted into an almost empty file:
// far past what fifty 64 KiB objects could hold, so the pool must grow.
TEST_F(Typing, AHundredThousandLinePasteKeepsEveryLine)
{
    ASSERT_TRUE(StartOnFile("paste.txt", "end\r\n"));
    g_editor.flags.insertMode = true;
    std::string utf8;
    for (int i = 0; i < 100000; ++i) {
        utf8 += "行 " + std::to_string(i) + ": 日本語のテキストと ASCII の text, ｶﾀｶﾅ も少し。" +
                std::string(i % 23, '-') + "\n";
    }
    testhooks::SetHostClipboardText(utf8);
    const std::string cp932 = cp932::FromUtf8(utf8);
    ASSERT_GT(cp932.size(), 5'000'000u);
    Stroke("Ctrl+Home");
    Stroke("Shift+Ins");
    EXPECT_EQ(g_editor.text.lines->count.load(), 100001);

    ASSERT_TRUE(RunCommand(cmd::kSave));
    std::string expected;
    for (std::size_t at = 0; at < cp932.size();) {
        const std::size_t end = cp932.find('\n', at);
        expected += cp932.substr(at, end - at) + "\r\n";
        at = end + 1;
    }
    const std::string saved = SavedBytes("paste.txt");
    EXPECT_EQ(saved.size(), expected.size() + 6);
    EXPECT_TRUE(saved == expected + "end\r\n\x1A") << "the saved bytes differ";
    // The undo journal may say that the oldest steps are gone; nothing may
    // say that memory ran short or show a diagnostic.
    char memoryShort[256] = {};
    ASSERT_GT(WinLoadMessage(NULLHANDLE, NULLHANDLE, 20, sizeof memoryShort, memoryShort), 0u);
    for (const auto& call : testhooks::MessageBoxCalls()) {
        EXPECT_NE(call.text, memoryShort);
        EXPECT_NE(call.title, "Snap Shot!!") << call.text;
    }
}

// Pastes into the middle and at the top of a long text split the line
// index's chunks there and leave them partly filled; every line keeps its
// place, and deleting lines across the pasted stretch does too.
TEST_F(Typing, PastesIntoALongTextKeepEveryLineInPlace)
{
    std::string file;
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back("line " + std::to_string(i));
        file += lines.back() + "\r\n";
    }
    ASSERT_TRUE(StartOnFile("long.txt", file));
    g_editor.flags.insertMode = true;
    const auto paste = [&](std::int32_t at, const std::string& name, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += name + " " + std::to_string(i) + "\n";
            lines.insert(lines.begin() + at + i, name + " " + std::to_string(i));
        }
        testhooks::SetHostClipboardText(text);
        GoToLine(at, 0);
        Settle();
        Stroke("Shift+Ins");
    };
    paste(12000, "middle", 1500);
    paste(0, "top", 1200);
    GoToLine(12500, 0);
    Settle();
    for (int i = 0; i < 800; ++i) {
        ASSERT_TRUE(RunCommand(cmd::kDeleteLine));
        lines.erase(lines.begin() + 12500);
    }
    ASSERT_EQ(g_editor.text.lines->count.load(), static_cast<std::int32_t>(lines.size()));

    ASSERT_TRUE(RunCommand(cmd::kSave));
    std::string expected;
    for (const std::string& line : lines) {
        expected += line + "\r\n";
    }
    const std::string saved = SavedBytes("long.txt");
    EXPECT_EQ(saved.size(), expected.size() + 1);
    EXPECT_TRUE(saved == expected + "\x1A") << "the saved bytes differ";
}

}  // namespace
