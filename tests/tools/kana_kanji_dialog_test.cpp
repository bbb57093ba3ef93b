// The kana-kanji dialog through the real editor: the buttons the start
// values check, the working copies a click changes, 設定 storing them and
// switching inline conversion only when its pair changed, Cancel, help.
#include "settings_dialogs_fixture.h"

#include "commands/command_registry.h"
#include "commands/shell_commands.h"
#include "core/editor_state.h"
#include "platform/testing/test_hooks.h"
#include "resources/dialog_ids.h"

namespace {

constexpr USHORT kKanaKanjiCommand = 2317;

// CheckedButtons reports in this order, so the expected lists in the tests must follow it too.
// Each pair of neighbours is one either-or choice.
constexpr ULONG kButtons[] = {kInlineOnButtonId,      kInlineOffButtonId,     kHalfWidthButtonId, kFullWidthButtonId,
                              kKanaInputButtonId,     kRomajiInputButtonId,   kHiraganaStartButtonId,
                              kKatakanaStartButtonId, kKanjiOnButtonId,       kKanjiOffButtonId};

// The answer is the ids of all buttons with a nonzero check state. Comparing the whole list
// catches a partner left checked as well as a button that failed to be checked.
std::vector<ULONG> CheckedButtons(HWND dialog)
{
    std::vector<ULONG> checked;
    for (const ULONG button : kButtons) {
        if (WinSendDlgItemMsg(dialog, button, BM_QUERYCHECK, 0, 0) != 0) {
            checked.push_back(button);
        }
    }
    return checked;
}

TEST_F(SettingsDialogs, KanaKanjiStartValuesAndKatakanaGiveFortyTwo)
{
    StartEditorOnText();
    RunWith(kKanaKanjiCommand, kKanaKanjiDialogId, [](HWND dialog) {
        EXPECT_EQ(CheckedButtons(dialog), (std::vector<ULONG>{kInlineOffButtonId, kHalfWidthButtonId,
                                                              kRomajiInputButtonId, kHiraganaStartButtonId,
                                                              kKanjiOnButtonId}));
        KeepPicture(dialog, "kana_kanji_dialog.png");
        // One click must change two buttons: this one becomes checked and its hiragana partner
        // loses its check, while the other four pairs stay as they were.
        Click(dialog, kKatakanaStartButtonId);
        EXPECT_EQ(CheckedButtons(dialog), (std::vector<ULONG>{kInlineOffButtonId, kHalfWidthButtonId,
                                                              kRomajiInputButtonId, kKatakanaStartButtonId,
                                                              kKanjiOnButtonId}))
            << "the partner is unchecked";
        Click(dialog, DID_OK);
    });
    // The start value 44 is 0x2C. Katakana clears 0x04 and sets 0x02, which gives 0x2A, or 42.
    EXPECT_EQ(g_kanaKanji.modeSetting, 42u);
    EXPECT_EQ(g_kanaKanji.statusSetting, 5u);
    EXPECT_FALSE(g_editor.flags.inlineConversion) << "its pair untouched, inline conversion stays";
}

TEST_F(SettingsDialogs, KanaKanjiEveryPairChangesItsBits)
{
    StartEditorOnText();
    RunWith(kKanaKanjiCommand, kKanaKanjiDialogId, [](HWND dialog) {
        // One button from each of four pairs is clicked. The hiragana pair is left out, so its bit
        // 0x04 must survive in the result: 0x10 + 0x40 + 0x04 = 0x54.
        for (const ULONG button : {kFullWidthButtonId, kKanaInputButtonId, kKanjiOffButtonId, kInlineOnButtonId}) {
            Click(dialog, button);
        }
        Click(dialog, DID_OK);
    });
    // 44 = 0x2C: full width sets 0x10 and clears 0x08, kana sets 0x40 and
    // clears 0x20; 5: kanji off sets 0x02 and clears 0x01.
    EXPECT_EQ(g_kanaKanji.modeSetting, 0x54u);
    // Only the two low bits belong to the kanji pair: 5 loses 0x01 and gains 0x02, while 0x04 is
    // carried through, giving 6.
    EXPECT_EQ(g_kanaKanji.statusSetting, 6u);
    EXPECT_TRUE(g_editor.flags.inlineConversion) << "switched through the frame's command";
    // The second opening has to derive its buttons from the stored values, which tests the way
    // back from bits to buttons.
    RunWith(kKanaKanjiCommand, kKanaKanjiDialogId, [](HWND dialog) {
        EXPECT_EQ(CheckedButtons(dialog), (std::vector<ULONG>{kInlineOnButtonId, kFullWidthButtonId,
                                                              kKanaInputButtonId, kHiraganaStartButtonId,
                                                              kKanjiOffButtonId}));
        // Switching back off covers the other direction, since inline conversion is on at this
        // point.
        Click(dialog, kInlineOffButtonId);
        Click(dialog, DID_OK);
    });
    EXPECT_FALSE(g_editor.flags.inlineConversion);
}

TEST_F(SettingsDialogs, KanaKanjiCancelKeepsEverything)
{
    StartEditorOnText();
    RunWith(kKanaKanjiCommand, kKanaKanjiDialogId, [](HWND dialog) {
        // These clicks would alter both stored values and the inline flag if they were confirmed,
        // so each of the three checks below can fail on its own.
        Click(dialog, kInlineOnButtonId);
        Click(dialog, kKatakanaStartButtonId);
        Click(dialog, kKanjiOffButtonId);
        Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(g_kanaKanji.modeSetting, 44u);
    EXPECT_EQ(g_kanaKanji.statusSetting, 5u);
    EXPECT_FALSE(g_editor.flags.inlineConversion);
}

TEST_F(SettingsDialogs, TheKanaKanjiCommandOpensTheDialog)
{
    StartEditorOnText();
    // The flag starts false and takes its value from the handle, so a probe that runs without a
    // dialog still fails the test.
    bool opened = false;
    // The command posts its request; the probe comes after it in the queue.
    RunCommand(cmd::kKanaKanjiSettings);
    probe_.WhileOpen(kKanaKanjiDialogId, [&opened](HWND dialog) {
        opened = dialog != NULLHANDLE;
        // The dialog is dismissed directly, without a click on its button, because only its
        // opening is of interest here.
        WinDismissDlg(dialog, DID_OK);
    });
    Settle();
    EXPECT_TRUE(opened);
}

}  // namespace
