// Typing into the current line through the real editor: insert and
// overwrite, double-byte characters at the cursor, virtual space, the
// 255-byte limit, spaces and tabs.
#include <gtest/gtest.h>

#include <ostream>

#include "core/editor_state.h"
#include "editing/character_input.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "typing_fixture.h"

namespace {

// CP932 double-byte characters as the key message delivers them: first
// byte low.  漢 is 8A BF, 字 is 8E 9A, 亜 is 88 9F (a second byte in the
// lead-byte range).
constexpr std::uint16_t kKan = 0xBF8A;
constexpr std::uint16_t kJi = 0x9A8E;

// Space and Tab have commands of their own because they act differently from a letter: inside a
// full line a letter sounds the alarm, while these two show message 30.
enum class Action { Type, Space, Tab };

// Positions count bytes, and column may lie past the end of the line. The trailing members have
// defaults, so a row names them only when it expects an alarm or a message or needs another tab
// width.
struct TypingCase {
    const char* name;
    std::string line;
    int column;
    bool insert;
    Action action;
    std::uint16_t character;  // for Type
    std::string after;
    int cursor;
    bool alarm = false;
    bool lineTooLong = false;  // message 30
    int tabCount = 4;
};

// GoogleTest finds this by its argument's type and prints the row's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const TypingCase& row, std::ostream* out) { *out << row.name; }

// These two have to stand above kCases, which copies them: such objects are set up in the order
// they are written.
const std::string k254(254, 'x');
const std::string k255(255, 'x');

// The line comes by value, so the caller's string keeps its text; k must lie inside it.
std::string With(std::string line, int k, char byte)
{
    line[static_cast<std::size_t>(k)] = byte;
    return line;
}

// A letter at column 10 of abc first adds seven spaces, then stands at byte 10. 字 typed over a and
// the first byte of 漢 leaves a lone second byte, which becomes a space. A tab at 5 with width 4
// adds three spaces to reach 8; at 250 with width 8 the next stop would be 256, so it halts at
// 255. Literals are split after a hex escape when the next letter would be read as another digit.
const TypingCase kCases[] = {
    {"LetterOnAnEmptyLine", "", 0, true, Action::Type, 'a', "a", 1},
    {"LetterInsertedMidLine", "abcd", 2, true, Action::Type, 'X', "abXcd", 3},
    {"LetterInVirtualSpaceFillsWithSpaces", "abc", 10, true, Action::Type, 'x', "abc       x", 11},
    {"DoubleByteInsertedMidLine", "abcd", 2, true, Action::Type, kKan, "ab\x8A\xBF" "cd", 4},
    {"DoubleByteInVirtualSpace", "ab", 4, false, Action::Type, kKan, "ab  \x8A\xBF", 6},
    {"LetterOverwritesLetter", "abcd", 1, false, Action::Type, 'X', "aXcd", 2},
    {"LetterOverwritesDoubleByteAndBlanksItsSecondHalf", "a\x8A\xBF" "b", 1, false, Action::Type, 'X',
     "aX b", 2},
    {"LetterOverwritesHalfWidthKatakanaOnly", "\xB1\xB2", 0, false, Action::Type, 'X', "X\xB2", 1},
    {"LetterAtTheEndInOverwriteAppends", "ab", 2, false, Action::Type, 'c', "abc", 3},
    {"DoubleByteOverTwoLettersKeepsTheNextCharacter", "ab\x8A\xBF", 0, false, Action::Type, kJi,
     "\x8E\x9A\x8A\xBF", 2},
    {"DoubleByteOverOneLetterBlanksTheNextCharactersSecondByte", "a\x8A\xBF" "c", 0, false,
     Action::Type, kJi, "\x8E\x9A c", 2},
    {"DoubleByteOverDoubleByteKeepsTheLetterAfter", "\x88\x9F" "c", 0, false, Action::Type, kJi,
     "\x8E\x9A" "c", 2},
    {"DoubleByteAt254IsRefused", k254, 254, true, Action::Type, kKan, k254, 254, true},
    {"LetterAt254IsAccepted", k254, 254, true, Action::Type, 'y', k254 + "y", 255},
    {"LetterAt255IsRefused", k255, 255, true, Action::Type, 'y', k255, 255, true},
    {"LetterInsideAFullLineIsRefused", k255, 10, true, Action::Type, 'y', k255, 10, true},
    {"LetterOverwritesInsideAFullLine", k255, 10, false, Action::Type, 'y', With(k255, 10, 'y'), 11},
    {"SpaceInsertedMidLine", "ab", 1, true, Action::Space, 0, "a b", 2},
    {"SpaceInsideAFullLineShowsMessage30", k255, 10, true, Action::Space, 0, k255, 10, false, true},
    {"SpaceAtTheEndOfAFullLineIsRefusedWithTheAlarm", k255, 255, true, Action::Space, 0, k255, 255, true},
    {"TabInsideTheTextInsertsSpacesToTheStop", "abcdefghij", 5, true, Action::Tab, 0,
     "abcde   fghij", 8},
    {"TabOnAStopGoesToTheNext", "abcdefghij", 4, true, Action::Tab, 0, "abcd    efghij", 8},
    {"TabAtTheEndOnlyMoves", "abcde", 5, true, Action::Tab, 0, "abcde", 8},
    {"TabInOverwriteOnlyMoves", "abcdefghij", 5, false, Action::Tab, 0, "abcdefghij", 8},
    {"TabWidthThree", "abcdefghij", 1, true, Action::Tab, 0, "a  bcdefghij", 3, false, false, 3},
    {"TabInsideAFullLineShowsMessage30", k255, 10, true, Action::Tab, 0, k255, 10, false, true},
    {"TabNeverPassesByte255", std::string(250, 'x'), 250, true, Action::Tab, 0, std::string(250, 'x'),
     255, false, false, 8},
    {"TabCountBelowOneDoesNothing", "abcdefghij", 5, true, Action::Tab, 0, "abcdefghij", 5, false, false, 0},
};

// The parameter is added here and not in the shared fixture, so that TypingMore can use the same
// editor without a table.
class Typing : public TypingEditor, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, Row)
{
    const TypingCase& row = GetParam();
    // The lines above and below show that committing the row changes its own line alone.
    ASSERT_TRUE(StartOnLines({"first", row.line, "last"}));
    g_editor.flags.insertMode = row.insert;
    g_editor.flags.tabCount = row.tabCount;
    PlaceCursor(1, row.column);
    // Holds past the line's end as well: the cursor is not pulled back to the text.
    ASSERT_EQ(CursorBytePosition(), row.column);
    // The alarm count is compared as a difference, so earlier alarms do not matter.
    const int alarms = testhooks::AlarmCount(WA_WARNING);

    switch (row.action) {
    case Action::Type:
        InsertCharacter(row.character);
        break;
    case Action::Space:
        SpaceCommand();
        break;
    case Action::Tab:
        TabCommand();
        break;
    }

    EXPECT_EQ(BufferText(), row.after);
    EXPECT_EQ(CursorBytePosition(), row.cursor);
    EXPECT_EQ(testhooks::AlarmCount(WA_WARNING) - alarms, row.alarm ? 1 : 0);
    if (row.lineTooLong) {
        ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
        EXPECT_EQ(testhooks::MessageBoxCalls().front().text, Message(30));
        EXPECT_TRUE(testhooks::MessageBoxCalls().front().style & MB_ERROR);
    } else {
        EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
    }
    ExpectCursorXFollows();
    // The checks above saw the line buffer; after the commit the stored lines must agree with it.
    ASSERT_TRUE(CommitLine());
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"first", row.after, "last"}));
    // A refused key or a tab that only moves must not mark the document as changed.
    EXPECT_EQ(g_editor.text.documentModified, row.after != row.line);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Typing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

class TypingMore : public TypingEditor {};

TEST_F(TypingMore, TheFirstChangeMarksTheDocumentModified)
{
    ASSERT_TRUE(StartOnLines({"abc"}));
    ASSERT_FALSE(g_editor.text.documentModified);
    PlaceCursor(0, 3);
    InsertCharacter('d');
    EXPECT_TRUE(g_editor.text.documentModified) << "before the line is committed";
}

TEST_F(TypingMore, AKeyMessageTypesItsCharacterAndMarksTheTitle)
{
    ASSERT_TRUE(StartOnLines({"abc"}));
    PlaceCursor(0, 1);
    const auto title = [] {
        char text[512] = {};
        WinQueryWindowText(g_editor.windows.frame, sizeof text, text);
        return std::string(text);
    };
    const std::string clean = title();
    // Both elements need the same type for the braced list to be deduced, hence the explicit
    // USHORT for the letter.
    for (const USHORT character : {USHORT{'x'}, kKan}) {
        const CharMsg key{KC_CHAR, 1, 0, character, 0};
        WinSendMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
    }
    EXPECT_EQ(BufferText(), "ax\x8A\xBF" "bc");
    EXPECT_EQ(CursorBytePosition(), 4);
    // Two characters were typed, but the note is added to the title once.
    EXPECT_EQ(title(), clean + " (\x8D\x58\x90\x56\x97\x76)") << "更新要";
}

TEST_F(TypingMore, TypingPastTheWindowsRightEdgeScrollsTheView)
{
    ASSERT_TRUE(StartOnLines({"abc"}));
    const int edge = g_editor.view.visibleColumns;
    PlaceCursor(0, edge - 1);
    // The x takes the last visible column and leaves the cursor at edge; the y goes beyond it, so
    // the view has to move left columns out of sight to keep the cursor inside the window.
    InsertCharacter('x');
    InsertCharacter('y');
    EXPECT_EQ(CursorBytePosition(), edge + 1);
    EXPECT_GT(g_editor.view.leftColumn, 0);
    EXPECT_LT(g_editor.view.cursorX, g_editor.view.editRect.xRight);
    ExpectCursorXFollows();
}

TEST_F(TypingMore, TheSwitchTogglesBetweenInsertAndOverwrite)
{
    ASSERT_TRUE(StartOnLines({"abc"}));
    ASSERT_TRUE(g_editor.flags.insertMode);
    PlaceCursor(0, 0);
    // Insert mode is on at the start, so the first toggle makes X replace a. The cursor then
    // stands at byte 1, and after the second toggle Y goes in before b.
    ToggleInsertMode();
    InsertCharacter('X');
    EXPECT_EQ(BufferText(), "Xbc");
    ToggleInsertMode();
    InsertCharacter('Y');
    EXPECT_EQ(BufferText(), "XYbc");
}

TEST_F(TypingMore, TheOpenLineRefusesTypingWhileLinesStillArrive)
{
    ASSERT_TRUE(StartOnLines({"abc"}));
    PlaceCursor(1, 0);  // the open line
    const int alarms = testhooks::AlarmCount(WA_WARNING);
    // Set by hand to act as if the file were still being read in; cleared before the checks so
    // that typing can be tried again.
    g_editor.text.indexingActive = true;
    InsertCharacter('x');
    TabCommand();
    g_editor.text.indexingActive = false;
    EXPECT_EQ(testhooks::AlarmCount(WA_WARNING) - alarms, 1) << "the tab at the line's end only moves";
    EXPECT_EQ(BufferText(), "");
    // A refused key must leave nothing behind for a later commit.
    EXPECT_EQ(g_editor.text.buffer->dirty, 0u);

    // The tab moved the cursor off column 0. Without placing it again, x would come after
    // filled-in spaces.
    PlaceCursor(1, 0);
    InsertCharacter('x');
    EXPECT_EQ(BufferText(), "x");
}

}  // namespace
