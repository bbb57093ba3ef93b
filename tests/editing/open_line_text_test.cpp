// Text typed on the open line after the last line, with real keys: block
// paste, copy and cut, DELETE's join and the line count take it as text, and
// the save writes what the user sees.
#include <gtest/gtest.h>

#include <string>

#include "marked_text_fixture.h"
#include "view/painting.h"

namespace {

class OpenLineText : public MarkedTextEditor {
protected:
    void SetUp() override
    {
        MarkedTextEditor::SetUp();
        g_editor.flags.autoIndent = false;
    }

    void Type(const std::string& ascii)
    {
        for (char c : ascii) {
            Stroke("", std::string(1, c));
        }
    }

    // A file of `lines`, with `typed` typed on the open line after them.
    void TypeOnTheOpenLine(const std::vector<std::string>& lines, const std::string& typed)
    {
        Open(lines);
        Stroke("Ctrl+End");
        ASSERT_EQ(CursorLine(), LineCount()) << "on the open line";
        Type(typed);
    }
};

struct OpenLinePaste {
    const char* name;
    std::vector<std::string> file;
    std::string typed;
    int lefts;  // Left strokes after typing
    bool insert;
    std::string clipboard;
    std::string saved;
};

TEST_F(OpenLineText, APasteKeepsTheTypedTextAroundIt)
{
    const OpenLinePaste cases[] = {
        {"insert into a line typed after the last", {"abc"}, " xyz", 2, true, "Q",
         "abc\r\n xQyz\r\n\x1A"},
        {"insert into an empty text's first line", {}, "hello world", 11, true, "Q",
         "Qhello world\r\n\x1A"},
        {"insert of two lines", {"abc"}, "xyz", 1, true, "1\n2", "abc\r\nxy1\r\n2z\r\n\x1A"},
        {"overwrite replaces the rest, keeps the head", {"abc"}, " xyz", 2, false, "Q",
         "abc\r\n xQ\r\n\x1A"},
        {"overwrite of two lines", {"abc"}, "xyz", 1, false, "1\n2", "abc\r\nxy1\r\n2\r\n\x1A"},
    };
    for (const OpenLinePaste& c : cases) {
        SCOPED_TRACE(c.name);
        TypeOnTheOpenLine(c.file, c.typed);
        for (int i = 0; i < c.lefts; ++i) {
            Stroke("Left");
        }
        if (!c.insert) {
            Stroke("Ins");
        }
        testhooks::SetHostClipboardText(c.clipboard);
        Stroke("Shift+Ins");
        EXPECT_EQ(SavedBytes(), c.saved);
    }
}

// A box goes into the typed line as into any line; below it there is none.
TEST_F(OpenLineText, ABoxPasteTakesTheTypedLineAsALine)
{
    boxMode_ = true;
    TypeOnTheOpenLine({"abc"}, "xyz");
    Stroke("Left");
    Stroke("Left");
    testhooks::SetHostClipboardText("1\n2");
    Stroke("Shift+Ins");
    EXPECT_EQ(SavedBytes(), "abc\r\nx1yz\r\n\x1A");
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u) << "no line for the second row";
}

TEST_F(OpenLineText, AMarkOnTheTypedLineIsCopiedAndCut)
{
    TypeOnTheOpenLine({"abc"}, "xyz");
    testhooks::SetHostClipboardText("old");
    Stroke("Home");
    Stroke("Shift+End");
    ASSERT_TRUE(g_editor.flags.markActive);
    Stroke("Ctrl+Ins");
    EXPECT_EQ(testhooks::HostClipboardText(), "xyz");
    EXPECT_EQ(SavedBytes(), "abc\r\nxyz\r\n\x1A");

    Stroke("Home");
    Stroke("Shift+End");
    Stroke("Shift+Del");
    EXPECT_EQ(testhooks::HostClipboardText(), "xyz");
    EXPECT_EQ(SavedBytes(), "abc\r\n\x1A");
}

TEST_F(OpenLineText, ABlockReachingIntoTheTypedLineIsCutWhole)
{
    TypeOnTheOpenLine({"abc"}, "xyz");
    Stroke("Ctrl+Home");
    Stroke("Right");
    Stroke("Shift+Down");
    Stroke("Shift+Del");
    EXPECT_EQ(testhooks::HostClipboardText(), "bc\nx");
    EXPECT_EQ(SavedBytes(), "ayz\r\n\x1A");

    Stroke("Shift+Ins");
    EXPECT_EQ(SavedBytes(), "abc\r\nxyz\r\n\x1A") << "pasted back, nothing lost or doubled";
}

TEST_F(OpenLineText, DeleteAtTheEndOfTheLastLineJoinsTheTypedLine)
{
    TypeOnTheOpenLine({"abc"}, "xyz");
    Stroke("Ctrl+Home");
    Stroke("End");
    Stroke("Del");
    EXPECT_EQ(SavedBytes(), "abcxyz\r\n\x1A");
}

// The position part of the status line reads as it does on a file that holds
// the typed line already.
TEST_F(OpenLineText, TheLineCountCountsTheTypedLine)
{
    TypeOnTheOpenLine({"abc"}, "xyz");
    const auto positionPart = [] {
        const testhooks::WindowImage frame = testhooks::GrabWindowImage(g_editor.windows.frame, false);
        const RECTL strip = g_editor.view.statusRect;
        std::vector<std::uint32_t> pixels;
        const int width = 21 * g_editor.appearance.statusCharWidth;
        for (int y = frame.height - strip.yTop; y < frame.height - strip.yBottom; ++y) {
            for (int x = strip.xLeft; x < strip.xLeft + width && x < frame.width; ++x) {
                pixels.push_back(frame.At(x, y));
            }
        }
        return pixels;
    };
    const std::vector<std::uint32_t> typed = positionPart();
    ASSERT_TRUE(SaveFile());
    Open({"abc", "xyz"});
    Stroke("Down");
    Stroke("End");
    ASSERT_EQ(CursorLine(), 1);
    ASSERT_EQ(CursorByte(), 3);
    EXPECT_TRUE(typed == positionPart()) << "行 2/ 2 in both";
}

}  // namespace
