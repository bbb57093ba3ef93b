// The key macro through the real edit window: recording with the record
// key, the 100-event bound, the keys that do nothing at playback, type-ahead
// dropped while recording, and playback that stops where going on would
// repeat a refusal or run ahead of a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/dialog_probe.h"
#include "commands/key_macro.h"
#include "platform/dialogs.h"
#include "resources/dialog_ids.h"
#include "core/editor_state.h"
#include "editor_with_keys.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_input.h"
#include "store/ptr_list.h"
#include "view/painting.h"

namespace {

using keys::Character;
using keys::Virtual;

// Bound by the fixture to recording and playback. One key both starts and ends a recording.
constexpr USHORT kRecordKey = VK_F8;
constexpr USHORT kRunKey = VK_F9;
// A command that queues a request for the frame, as the dialog commands do.
constexpr CommandId kQueuesARequest = 105;

// Posts and returns at once, so the request is still in the queue when the handler ends.
// RunSettingsDialog below sends instead, and returns after the dialog has been closed.
void QueueFrameRequest() { WinPostMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(2318), 0); }
// A command that runs a dialog while it runs, as the pipe shell does.
constexpr CommandId kRunsADialog = 113;
void RunSettingsDialog() { WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(3350), 0); }

class KeyMacro : public EditorWithKeys {
protected:
    void SetUp() override
    {
        // The editor has to be running first, since its start fills the key maps that are changed
        // here.
        EditorWithKeys::SetUp();
        ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, kRecordKey, cmd::kRecordMacro));
        ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, kRunKey, cmd::kRunMacro));
    }

    static void Record() { Press(Virtual(kRecordKey)); }
    static void Run() { Press(Virtual(kRunKey)); }
    static void Type(const std::string& text)
    {
        for (char c : text) {
            // Through unsigned char, so that a byte from 0x80 up is not sign-extended into a
            // different character code.
            Press(Character(static_cast<unsigned char>(c)));
        }
    }

    // Returns copies, which stay valid when a later recording replaces the list. Before the first
    // recording the list may be null, and the result is then empty.
    static std::vector<KeyEvent> Events()
    {
        std::vector<KeyEvent> events;
        const PtrList* macro = g_editor.lists.keyMacro;
        for (const PtrNode* node = macro ? macro->head : nullptr; node != nullptr; node = node->next) {
            events.push_back(*static_cast<const KeyEvent*>(node->data));
        }
        return events;
    }

    // The character is in the low 16 bits and the virtual key in the high 16, the same layout as
    // the second parameter of WM_CHAR.
    static USHORT CharacterOf(const KeyEvent& event) { return static_cast<USHORT>(event.characterWord & 0xFFFF); }
    static USHORT VirtualKeyOf(const KeyEvent& event) { return static_cast<USHORT>(event.characterWord >> 16); }

    // Line `line` as the text holds it, the line being typed included.
    static std::string Line(std::int32_t line)
    {
        // Typed characters sit in the line buffer until they are committed. Without this TextLines
        // would return the line as it was before.
        CommitLine();
        return TextLines()[static_cast<std::size_t>(line)];
    }
};

TEST_F(KeyMacro, RecordingShowsMacroAndReplaysTheKeysAtAnotherPlace)
{
    PlaceCursor(1, 0);
    Record();
    EXPECT_TRUE(g_editor.flags.macroRecording);
    EXPECT_NE(StatusModeText(g_editor.flags, false, "").find(" Macro"), std::string::npos);
    Type("ab");
    Press(Virtual(VK_RIGHT));
    Record();
    EXPECT_FALSE(g_editor.flags.macroRecording);
    EXPECT_EQ(StatusModeText(g_editor.flags, false, "").find(" Macro"), std::string::npos);
    EXPECT_EQ(Line(1), "abdelta");

    PlaceCursor(3, 0);
    Run();
    Run();
    // The first run types "ab" and moves right over the "e", leaving the cursor after "abe". The
    // second starts there, which gives "abe" + "ab" + "psilon".
    EXPECT_EQ(Line(3), "abeabpsilon zeta eta");
    // The key that starts a recording is not part of it, but the one that ends it is.
    ASSERT_EQ(Events().size(), 4u) << "a, b, Right and the ending key";
    EXPECT_EQ(VirtualKeyOf(Events().back()), kRecordKey);
    EXPECT_FALSE(g_editor.flags.macroRecording) << "the recorded ending key does nothing at playback";
}

TEST_F(KeyMacro, RecordingNothingKeepsOnlyTheEndingKey)
{
    Record();
    Record();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(VirtualKeyOf(Events()[0]), kRecordKey);
    Run();
    EXPECT_FALSE(g_editor.flags.macroRecording);
    EXPECT_EQ(TextLines(), kLines);
}

TEST_F(KeyMacro, OfOneHundredFiftyKeysTheLastHundredRemain)
{
    PlaceCursor(1, 0);
    Record();
    std::string typed;
    for (int i = 0; i < 150; ++i) {
        // The remainder keeps the characters between '0' and 'z' (48 + 74 = 122), all of them
        // printable.
        typed += static_cast<char>('0' + i % 75);
    }
    Type(typed);
    Record();
    const std::vector<KeyEvent> events = Events();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(kKeyMacroLimit));
    // The 150 keys and the ending key make 151 events. With room for 100 the oldest 51 go, so 99
    // characters and the ending key remain and the first is typed[51].
    EXPECT_EQ(CharacterOf(events.front()), static_cast<unsigned char>(typed[51])) << "the first 51 were dropped";

    PlaceCursor(5, 0);
    Run();
    EXPECT_EQ(Line(5), typed.substr(51) + "mu");
}

TEST_F(KeyMacro, RunInsideARecordingPlaysNothingAndIsInertInTheMacro)
{
    PlaceCursor(1, 0);
    Run();  // nothing recorded yet
    EXPECT_EQ(Line(1), "delta");
    Record();
    Type("x");
    Run();
    Record();
    EXPECT_EQ(Line(1), "xdelta") << "the run key did nothing while recording";
    // The run key was recorded too: x, run and the ending key.
    ASSERT_EQ(Events().size(), 3u);
    PlaceCursor(1, 0);
    Run();
    // Exactly one more "x": had the recorded run key worked at playback, the macro would have
    // started itself again.
    EXPECT_EQ(Line(1), "xxdelta");
}

TEST_F(KeyMacro, ANewRecordingReplacesTheOldMacro)
{
    PlaceCursor(1, 0);
    Record();
    Type("old");
    Record();
    // The Record before this one ended the first recording, and this one starts the second, which
    // drops the old events instead of adding to them.
    Record();
    Type("n");
    Record();
    PlaceCursor(3, 0);
    Run();
    EXPECT_EQ(Line(3), "nepsilon zeta eta");
}

TEST_F(KeyMacro, KeysTypedAheadWhileRecordingAreDropped)
{
    PlaceCursor(1, 0);
    Record();
    // Waiting in the queue when the next recorded key is handled; a key
    // of the keyboard comes with its scan code.
    const CharMsg ahead{KC_CHAR, 1, 0x10, 'q', 0};
    // Posted, while Type sends its key straight to the window procedure. So "q" is still waiting
    // when "a" is handled.
    WinPostMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(ahead), CharMsgMp2(ahead));
    Type("a");
    // Empties the queue, so that a "q" which had not been dropped would now reach the text.
    Settle();
    Record();
    EXPECT_EQ(Line(1), "adelta");
    EXPECT_EQ(Events().size(), 2u);
}

// The input method hands over a converted word as one WM_CHAR per
// character, all queued at once: they are one stroke, not type-ahead.
TEST_F(KeyMacro, AWordTheInputMethodCommitsWhileRecordingIsTypedAndRecordedWhole)
{
    ASSERT_TRUE(RunCommand(cmd::kKanaKanjiSwitch));
    PlaceCursor(1, 0);
    Record();
    testhooks::InjectCommit(g_editor.windows.edit, "\u65e5\u672c\u8a9e");  // 日本語
    Settle();
    Record();
    // The same three characters in code page 932, two bytes each, which is how the text holds
    // them.
    const std::string word = "\x93\xfa\x96\x7b\x8c\xea";
    EXPECT_EQ(Line(1), word + "delta");
    PlaceCursor(3, 0);
    Run();
    EXPECT_EQ(Line(3), word + "epsilon zeta eta");
}

TEST_F(KeyMacro, AKeyUnboundAtPlaybackFollowsTheCurrentBinding)
{
    ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, VK_F5, cmd::kLineEnd));
    PlaceCursor(1, 0);
    Record();
    Press(Virtual(VK_F5));
    Type("!");
    Record();
    EXPECT_EQ(Line(1), "delta!");
    // The macro stores keys and not commands, so the changed binding counts at playback: the
    // cursor stays at the start of the line and "!" goes there.
    ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, VK_F5, 0));
    PlaceCursor(3, 0);
    Run();
    EXPECT_EQ(Line(3), "!epsilon zeta eta") << "F5 does nothing now; the rest still plays";
}

struct FullLineCase {
    const char* name;
    CharMsg key;  // recorded 99 times
    bool insertMode;
    int alarms;
    std::size_t messages;
};

void PrintTo(const FullLineCase& row, std::ostream* out) { *out << row.name; }

class KeyMacroIntoAFullLine : public KeyMacro, public ::testing::WithParamInterface<FullLineCase> {};

// 99 keys recorded on a short line, played where only five fit: the first
// refusal is given once and ends the playback; the line never passes 255.
TEST_P(KeyMacroIntoAFullLine, StopsAtTheLimitWithOneRefusal)
{
    const FullLineCase& row = GetParam();
    PlaceCursor(1, 0);
    Record();
    // Together with the ending key this is exactly the limit of 100, so no event is dropped.
    for (int i = 0; i < 99; ++i) {
        Press(row.key);
    }
    Record();
    ASSERT_EQ(Events().size(), 100u);
    PlaceCursor(7, 0);
    TypeIntoCurrentLine(std::string(250, 'w'));
    PlaceCursor(7, 0);
    g_editor.flags.insertMode = row.insertMode;
    // Clears the counts, so that the checks below see what the playback alone caused.
    testhooks::Reset();
    testhooks::ScriptMessageBoxes(true);
    Run();
    EXPECT_EQ(testhooks::AlarmCount(WA_WARNING) + testhooks::AlarmCount(WA_ERROR), row.alarms);
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), row.messages);
    // Five of the 99 keys fit, 250 + 5 = 255. The sixth is refused and the remaining 93 are not
    // played.
    EXPECT_EQ(Line(7).size(), 255u);
}

// Space is sent with both its virtual key and its character, as the keyboard delivers it, and
// takes another path than a letter: its refusal also shows a message box.
const FullLineCase kFullLineCases[] = {
    {"TypedLettersSoundTheAlarmOnce", Character('z'), true, 1, 0},
    {"SpacesShowMessageThirtyOnce", keys::Both(VK_SPACE, ' '), true, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(KeyMacro, KeyMacroIntoAFullLine, ::testing::ValuesIn(kFullLineCases),
                         [](const ::testing::TestParamInfo<FullLineCase>& info) { return info.param.name; });

TEST_F(KeyMacro, PlaybackEndsAtAKeyThatLeavesARequestForTheFrame)
{
    ASSERT_GE(RegisterCommand(kQueuesARequest, QueueFrameRequest), 0);
    ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, VK_F6, static_cast<std::int16_t>(kQueuesARequest)));
    PlaceCursor(1, 0);
    Record();
    Type("a");
    Press(Virtual(VK_F6));
    Type("b");
    Record();
    // The request queued during the recording must be gone before the playback, or it would
    // already be waiting when the first key is played.
    Settle();
    PlaceCursor(3, 0);
    Run();
    EXPECT_EQ(Line(3), "aepsilon zeta eta") << "what follows the request would run before it";
    // Lets the frame handle the request that the playback left in the queue before the test ends.
    Settle();
}

TEST_F(KeyMacro, PlaybackEndsAtAKeyThatRanADialog)
{
    ASSERT_GE(RegisterCommand(kRunsADialog, RunSettingsDialog), 0);
    ASSERT_TRUE(BindKey(g_keyMaps.virtualKeys, VK_F6, static_cast<std::int16_t>(kRunsADialog)));
    DialogProbe probe;
    ASSERT_TRUE(probe.Create(g_editor.windows.hab));
    PlaceCursor(1, 0);
    Record();
    Type("a");
    // Set up before F6 is pressed, because that call does not return until the dialog has been
    // dismissed.
    probe.WhileOpen(kSettingsDialogId, [](HWND dialog) { WinDismissDlg(dialog, DID_OK); });
    Press(Virtual(VK_F6));
    Type("b");
    Record();
    // The dialog does not end a recording: "b" was still typed and recorded after it.
    EXPECT_EQ(Line(1), "abdelta");

    PlaceCursor(3, 0);
    int openings = 0;
    // Set up anew for the opening during playback. Counting just real handles keeps a dialog that
    // never appeared from passing as an opening.
    probe.WhileOpen(kSettingsDialogId, [&openings](HWND dialog) {
        openings += dialog != NULLHANDLE;
        WinDismissDlg(dialog, DID_OK);
    });
    Run();
    EXPECT_EQ(openings, 1) << "the dialog ran during the playback";
    EXPECT_EQ(Line(3), "aepsilon zeta eta") << "the keys recorded after it assumed what the user did there";
}

}  // namespace
