// Key messages through the real edit window: which commands run, where the
// cursor and the mark end up, and what the text becomes.  One row per case, each in a fresh
// editor.
#include <gtest/gtest.h>

#include <ostream>

#include "commands/shift_marking.h"
#include "editor_with_keys.h"
#include "platform/keys.h"
#include "store/document_title.h"
#include "store/ptr_list.h"

namespace {

using keys::Both;
using keys::Character;
using keys::Virtual;

// A change made on top of the default bindings before the keys are pressed; command 0 takes a
// binding away.
struct Binding {
    KeyMapEntry* KeyMaps::*map;
    std::uint8_t key;
    CommandId command;
};

// Both numbers count from 0, and the column counts bytes: typing one double-byte character at
// column 3 leaves the cursor at 5.
struct Position {
    std::int32_t line;
    std::int32_t column;
};

struct KeyCase {
    const char* name;
    Position start;
    std::vector<Binding> bindings;
    std::vector<CharMsg> keys;
    // The commands in the order they ran. A character that is typed without a command leaves no
    // entry here.
    std::vector<CommandId> runs;
    Position cursor;
    std::optional<MarkState> mark = std::nullopt;  // none: no mark
    // Empty means the row does not check the run, whereas an empty mark is a real expectation that
    // no mark exists.
    std::optional<bool> markingRun = std::nullopt;
    bool recording = false;
    // An empty list also means that the document must not count as modified.
    std::vector<std::string> text = {};  // the lines after; empty: unchanged
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in a failure instead
// of its raw bytes.
void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

constexpr auto kVirtual = &KeyMaps::virtualKeys;
constexpr auto kCtrlVirtual = &KeyMaps::ctrlVirtualKeys;
constexpr auto kAltVirtual = &KeyMaps::altVirtualKeys;
constexpr auto kCtrlChars = &KeyMaps::ctrlCharacters;
constexpr auto kAltChars = &KeyMaps::altCharacters;

// The fixture's text with line `index` changed to `line`.
std::vector<std::string> With(std::size_t index, const std::string& line)
{
    std::vector<std::string> lines = EditorWithKeys::kLines;
    lines[index] = line;
    return lines;
}

// The fixture's text with line 0 broken after "alp".
std::vector<std::string> FirstLineBroken()
{
    std::vector<std::string> lines = With(0, "alp");
    lines.insert(lines.begin() + 1, "ha beta gamma");
    return lines;
}

// The fixture's text without line `index`.
std::vector<std::string> Without(std::size_t index)
{
    std::vector<std::string> lines = EditorWithKeys::kLines;
    // Iterator arithmetic takes a signed distance, hence the cast from the unsigned index.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
}

// Ctrl and Alt are looked up one after the other, and an unbound one falls back to the plain map.
// With F2 bound to Left under Ctrl and to Right in the plain map, Ctrl+Alt+F2 at column 3 runs
// Left (to 2), finds nothing under Alt and runs the plain Right (back to 3). With Left bound under
// Alt as well, Left runs twice, to column 1, and the plain binding is not used. Trailing fields a
// row leaves out take their defaults.
const KeyCase kCases[] = {
    {"KeyReleaseDoesNothingAndIsNotRecorded", {3, 4}, {}, {keys::Released(Virtual(VK_DOWN))}, {},
     {3, 4}, std::nullopt, std::nullopt, true},
    {"RecordingNotesEveryKeyDown", {3, 4}, {}, {Virtual(VK_DOWN)}, {cmd::kDown},
     {4, 4}, std::nullopt, std::nullopt, true},
    {"DownRunsItsCommand", {0, 3}, {}, {Virtual(VK_DOWN)}, {cmd::kDown}, {1, 3}},
    {"UnboundVirtualKeyDoesNothing", {3, 4}, {}, {Virtual(VK_F5)}, {}, {3, 4}},
    {"BindingToZeroUnbinds", {0, 3}, {{kVirtual, VK_DOWN, 0}}, {Virtual(VK_DOWN)}, {}, {0, 3}},
    {"EitherSharedCommandGivesLineStartAndLineEnd", {0, 4},
     {{kVirtual, VK_F3, cmd::kLineStart}, {kVirtual, VK_F4, cmd::kLineEnd}},
     {Virtual(VK_F3), Virtual(VK_F4)}, {cmd::kLineStart, cmd::kLineEnd}, {0, 16}},
    {"CtrlHomeGoesToTheTop", {3, 4}, {}, {Virtual(VK_HOME, KC_CTRL)}, {cmd::kFileTop}, {0, 0}},
    {"CtrlShiftHomeGoesToTheTopThenMarksFromThere", {3, 4}, {}, {Virtual(VK_HOME, KC_CTRL | KC_SHIFT)},
     {cmd::kFileTop, cmd::kHome}, {0, 0}, MarkState{0, 0, 0, 0}, true},
    {"CtrlLeftUnboundFallsBackToLeft", {0, 3}, {}, {Virtual(VK_LEFT, KC_CTRL)}, {cmd::kLeft}, {0, 2}},
    {"CtrlLetterWithoutCharacterFlagTypesNothing", {0, 3}, {}, {keys::CtrlCharacter('a')}, {}, {0, 3}},
    {"CtrlLetterBoundRunsItsCommand", {0, 5}, {{kCtrlChars, 'a', cmd::kLineStart}},
     {keys::CtrlCharacter('a')}, {cmd::kLineStart}, {0, 0}},
    {"CtrlLetterWithCharacterFlagIsTypedWhenUnbound", {0, 3}, {}, {Character('a', KC_CTRL)}, {},
     {0, 4}, std::nullopt, std::nullopt, false, With(0, "alpaha beta gamma")},
    {"AltLetterUnboundIsTyped", {0, 3}, {}, {Character('a', KC_ALT)}, {}, {0, 4}, std::nullopt,
     std::nullopt, false, With(0, "alpaha beta gamma")},
    {"AltLetterBoundRunsItsCommand", {0, 3}, {{kAltChars, 'a', cmd::kRight}}, {Character('a', KC_ALT)},
     {cmd::kRight}, {0, 4}},
    {"AltSpaceIsLookedForAmongCharactersOnly", {0, 3}, {{kAltVirtual, VK_SPACE, cmd::kLeft}},
     {Both(VK_SPACE, ' ', KC_ALT)}, {cmd::kSpace}, {0, 4}, std::nullopt, std::nullopt, false,
     With(0, "alp ha beta gamma")},
    {"AltDoubleByteCharacterIsTyped", {0, 3}, {}, {Character(0xBF8A, KC_ALT)}, {}, {0, 5},
     std::nullopt, std::nullopt, false, With(0, "alp\x8A\xBFha beta gamma")},
    {"AltVirtualKeyBoundRunsItsCommand", {0, 0}, {{kAltVirtual, VK_F1, cmd::kFileEnd}},
     {Virtual(VK_F1, KC_ALT)}, {cmd::kFileEnd}, {8, 0}},
    {"CtrlAndAltBothRunAndAnUnboundAltFallsBack", {0, 3},
     {{kCtrlVirtual, VK_F2, cmd::kLeft}, {kVirtual, VK_F2, cmd::kRight}},
     {Virtual(VK_F2, KC_CTRL | KC_ALT)}, {cmd::kLeft, cmd::kRight}, {0, 3}},
    {"CtrlAndAltBothBoundRunBothWithoutFallback", {0, 3},
     {{kCtrlVirtual, VK_F2, cmd::kLeft}, {kAltVirtual, VK_F2, cmd::kLeft}, {kVirtual, VK_F2, cmd::kRight}},
     {Virtual(VK_F2, KC_CTRL | KC_ALT)}, {cmd::kLeft, cmd::kLeft}, {0, 1}},
    {"ShiftDownStartsTheMarkAndExtendsIt", {0, 3}, {}, {Virtual(VK_DOWN, KC_SHIFT)}, {cmd::kDown},
     {1, 3}, MarkState{0, 3, 1, 3}, true},
    {"SecondShiftDownExtendsFurther", {3, 5}, {}, {Virtual(VK_DOWN, KC_SHIFT), Virtual(VK_DOWN, KC_SHIFT)},
     {cmd::kDown, cmd::kDown}, {5, 5}, MarkState{3, 5, 5, 5}, true},
    {"TheAnchorIsClampedToTheLineTheEndIsNot", {1, 8}, {}, {Virtual(VK_DOWN, KC_SHIFT)}, {cmd::kDown},
     {2, 8}, MarkState{1, 5, 2, 8}, true},
    {"ShiftRightUnboundStillMarksAtTheCursor", {1, 8}, {{kVirtual, VK_RIGHT, 0}},
     {Virtual(VK_RIGHT, KC_SHIFT)}, {}, {1, 8}, MarkState{1, 5, 1, 8}, true},
    {"MovingWithoutShiftLeavesTheMarkAndTheRun", {3, 0}, {},
     {Virtual(VK_DOWN, KC_SHIFT), Virtual(VK_DOWN)}, {cmd::kDown, cmd::kDown}, {5, 0},
     MarkState{3, 0, 4, 0}, true},
    {"ShiftDeleteCutsAndEndsTheRun", {3, 0}, {},
     {Virtual(VK_DOWN, KC_SHIFT), Virtual(VK_DELETE, KC_SHIFT)}, {cmd::kDown, cmd::kBlockDelete},
     {3, 0}, std::nullopt, false, false, Without(3)},
    {"ReleasingTheMarkKeepsTheRun", {3, 0}, {{kVirtual, VK_F4, cmd::kReleaseMark}},
     {Virtual(VK_DOWN, KC_SHIFT), Virtual(VK_F4)}, {cmd::kDown, cmd::kReleaseMark}, {4, 0},
     std::nullopt, true},
    {"ShiftInsertPastesWhatTheClipboardHolds", {3, 0}, {}, {Virtual(VK_INSERT, KC_SHIFT)}, {cmd::kBlockPaste}, {3, 0}},
    {"CtrlInsertCopiesAndWithoutAMarkChangesNothing", {3, 0}, {}, {Virtual(VK_INSERT, KC_CTRL)},
     {cmd::kBlockCopy}, {3, 0}},
    {"ShiftSpaceTypesASpaceThroughItsCommandAndEndsTheRun", {0, 3}, {},
     {Virtual(VK_DOWN, KC_SHIFT), Both(VK_SPACE, ' ', KC_SHIFT)}, {cmd::kDown, cmd::kSpace}, {1, 4},
     MarkState{0, 3, 1, 3}, false, false, With(1, "del ta")},
    {"ShiftLetterIsTyped", {0, 3}, {}, {Character('A', KC_SHIFT)}, {}, {0, 4}, std::nullopt,
     std::nullopt, false, With(0, "alpAha beta gamma")},
    {"TypedLetterIsInserted", {0, 3}, {}, {Character('a')}, {}, {0, 4}, std::nullopt, std::nullopt,
     false, With(0, "alpaha beta gamma")},
    {"MainEnterStartsANewLineThoughNoMapHoldsIt", {0, 3}, {}, {Both(VK_NEWLINE, '\r')}, {}, {1, 0},
     std::nullopt, std::nullopt, false, FirstLineBroken()},
    {"MainEnterWithModifiersStartsANewLine", {0, 3}, {}, {Both(VK_NEWLINE, '\r', KC_CTRL | KC_SHIFT)}, {}, {1, 0}, std::nullopt, std::nullopt, false, FirstLineBroken()},
    {"KeypadEnterRunsTheNewLineCommand", {0, 3}, {}, {Both(VK_ENTER, '\r')}, {cmd::kNewLine}, {1, 0},
     std::nullopt, std::nullopt, false, FirstLineBroken()},
    {"KeypadEnterUnboundStillStartsANewLine", {0, 3}, {{kVirtual, VK_ENTER, 0}}, {Both(VK_ENTER, '\r')}, {}, {1, 0}, std::nullopt, std::nullopt, false, FirstLineBroken()},
};

// EditorWithKeys already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class Dispatch : public EditorWithKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Dispatch, Row)
{
    const KeyCase& row = GetParam();
    PlaceCursor(row.start.line, row.start.column);
    for (const Binding& binding : row.bindings) {
        // BindKey refuses a key its map does not hold. The assertion stops such a row, which would
        // otherwise run with the default bindings and might still pass.
        ASSERT_TRUE(BindKey(g_keyMaps.*binding.map, binding.key, static_cast<std::int16_t>(binding.command)));
    }
    g_editor.flags.macroRecording = row.recording;
    // The list is static and may hold commands from before this point, so it is emptied right
    // before the first key.
    CommandRecorder::Runs().clear();

    for (const CharMsg& key : row.keys) {
        Press(key);
    }

    EXPECT_EQ(CommandRecorder::Runs(), row.runs);
    // While recording, every key-down is in the macro before it runs.
    std::size_t keyDowns = 0;
    // A release must not be recorded: the row that only releases Down has recording on and still
    // expects an empty macro.
    for (const CharMsg& key : row.keys) {
        keyDowns += (key.flags & KC_KEYUP) ? 0 : 1;
    }
    // The macro list may be null when nothing was recorded, which counts as no keys.
    const PtrList* macro = g_editor.lists.keyMacro;
    EXPECT_EQ(macro ? static_cast<std::size_t>(macro->count) : 0u, row.recording ? keyDowns : 0u);
    EXPECT_EQ(CurrentLineIndex(), row.cursor.line);
    EXPECT_EQ(CursorBytePosition(), row.cursor.column);
    // The table is indexed by byte, so the drawn cursor is compared with the pixel place of the
    // byte the cursor stands on.
    EXPECT_EQ(g_editor.view.cursorX, g_editor.charPositions[CursorBytePosition()].x)
        << "the text cursor follows the cursor";
    // This stops the test on a mismatch, so the fields below are compared only when both sides
    // have a mark.
    ASSERT_EQ(g_editor.flags.markActive, row.mark.has_value());
    if (row.mark) {
        const MarkState& mark = g_editor.mark;
        EXPECT_EQ(mark.anchorLine, row.mark->anchorLine);
        EXPECT_EQ(mark.anchorColumn, row.mark->anchorColumn);
        EXPECT_EQ(mark.endLine, row.mark->endLine);
        EXPECT_EQ(mark.endColumn, row.mark->endColumn);
    }
    if (row.markingRun) {
        EXPECT_EQ(ShiftMarkingRun(), *row.markingRun);
    }
    // Typed characters stay in the line buffer, and documentModified stays unset, until the line
    // is committed. Both checks below need this first.
    CommitLine();
    // Because an empty list stands for unchanged text, a row cannot expect a text without lines.
    EXPECT_EQ(TextLines(), row.text.empty() ? kLines : row.text);
    EXPECT_EQ(g_editor.text.documentModified, !row.text.empty());
}

// The row's name becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, Dispatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

}  // namespace

namespace {

// " (更新要)"
const std::string kModifiedMarker = " (\x8D\x58\x90\x56\x97\x76)";

// Stands in for an editing command: it sets only the flag that says the line was changed and
// leaves the bytes alone, so the title tests depend on nothing else.
void ChangeTheLine() { g_editor.text.buffer->dirty = 1; }

class FirstChange : public EditorWithKeys {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the registry and the maps must exist before a command
        // is added and bound.
        EditorWithKeys::SetUp();
        ASSERT_GE(RegisterCommand(105, ChangeTheLine), 0);
        // F6 has no default binding, so the new command takes no other command's key.
        ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, VK_F6, 105));
    }
};

TEST_F(FirstChange, MarksTheTitleOnceOnlyWhenTheTextWasClean)
{
    // The title is taken before any key, and every later title is compared with it, with or
    // without the marker.
    const std::string clean = FrameTitle();
    ASSERT_EQ(clean.find(kModifiedMarker), std::string::npos);
    Press(Virtual(VK_DOWN));
    EXPECT_EQ(FrameTitle(), clean) << "a key that changes nothing";

    Press(Virtual(VK_F6));
    EXPECT_EQ(FrameTitle(), clean + kModifiedMarker);
    // The line is already dirty from the first F6, so this press is no step from clean to changed
    // and must not add a second marker.
    Press(Virtual(VK_F6));
    EXPECT_EQ(FrameTitle(), clean + kModifiedMarker) << "once";

    // Only a change of a clean text marks the title.
    UpdateTitle();
    // UpdateTitle took the marker off while the line stayed dirty. A dispatch that looked only at
    // the flag after the key would put the marker back here.
    Press(Virtual(VK_F6));
    EXPECT_EQ(FrameTitle(), clean);

    // Saving makes the text clean again; the next change marks it again.
    ASSERT_TRUE(RunCommand(cmd::kSave));
    // The save has to clear both the marker and the dirty state; otherwise the next F6 would not
    // count as a first change.
    ASSERT_EQ(FrameTitle(), clean);
    Press(Virtual(VK_F6));
    EXPECT_EQ(FrameTitle(), clean + kModifiedMarker);
}

}  // namespace

namespace {

class CursorBound : public EditorWithKeys {};

// The character-position table has a place for every byte of a line and
// the one after it; a cursor found past byte 255 is brought back there.
TEST_F(CursorBound, TheCursorNeverPassesByte255)
{
    PlaceCursor(6, 0);
    // The view fields are set directly, going round PlaceCursor, to get a cursor that is out of
    // range: 200 + 70 = 270, which is past 255.
    g_editor.view.leftColumn = 200;
    g_editor.view.cursorColumn = 70;
    Press(Character('a'));
    EXPECT_EQ(CursorBytePosition(), 255);
    // The drawn cursor must use the corrected position too, not the one the key message found.
    EXPECT_EQ(g_editor.view.cursorX, g_editor.charPositions[255].x);
}

}  // namespace
