/*
 * Edits the kana-kanji settings on working copies, which reach the live settings only when OK runs
 * Store. Open loads the copies and checks the buttons from them; after that a click is looked up
 * in kEffects, which says how the copy changes and which button loses its check. Cancel merely
 * closes the dialog, and the next opening loads the copies afresh.
 */
#include "tools/kana_kanji_dialog.h"

#include <cstdint>

#include "commands/shell_commands.h"
#include "core/dialog_support.h"
#include "core/editor_state.h"
#include "core/help.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"
#include "view/inline_conversion.h"

namespace {

constexpr USHORT kKanaKanjiHelpPanel = 2470;

// The working copies of one opening.
struct Working {
    std::uint32_t mode = 0;
    std::uint32_t status = 0;
    bool inline_ = false;
};
Working g_working;

// What a click on a button does to the working copies: which setting, the
// bits it sets and clears, and the partner it unchecks.
struct ButtonEffect {
    ULONG button;
    std::uint32_t Working::*setting;  // null: the inline flag
    std::uint32_t set;
    std::uint32_t clear;
    ULONG partner;
};

// In each row the cleared bits include the bit its partner sets, so a click leaves no pair with
// both bits on. The two start buttons also clear 0x01, which no button here sets.
constexpr ButtonEffect kEffects[] = {
    {kInlineOnButtonId, nullptr, 1, 0, kInlineOffButtonId},
    {kInlineOffButtonId, nullptr, 0, 1, kInlineOnButtonId},
    {kHalfWidthButtonId, &Working::mode, 0x08, 0x10, kFullWidthButtonId},
    {kFullWidthButtonId, &Working::mode, 0x10, 0x08, kHalfWidthButtonId},
    {kKanaInputButtonId, &Working::mode, 0x40, 0x20, kRomajiInputButtonId},
    {kRomajiInputButtonId, &Working::mode, 0x20, 0x40, kKanaInputButtonId},
    {kHiraganaStartButtonId, &Working::mode, 0x04, 0x01 | 0x02, kKatakanaStartButtonId},
    {kKatakanaStartButtonId, &Working::mode, 0x02, 0x01 | 0x04, kHiraganaStartButtonId},
    {kKanjiOnButtonId, &Working::status, 0x01, 0x02, kKanjiOffButtonId},
    {kKanjiOffButtonId, &Working::status, 0x02, 0x01, kKanjiOnButtonId},
};

void Check(HWND dialog, ULONG button, bool checked)
{
    WinSendDlgItemMsg(dialog, button, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), 0);
}

void Open(HWND dialog)
{
    TrimSystemMenu(dialog);
    g_working = Working{g_kanaKanji.modeSetting, g_kanaKanji.statusSetting, g_editor.flags.inlineConversion};
    const std::uint32_t mode = g_working.mode;
    Check(dialog, g_working.inline_ ? kInlineOnButtonId : kInlineOffButtonId, true);
    Check(dialog, (g_working.status & 0x01) ? kKanjiOnButtonId : kKanjiOffButtonId, true);
    // The width and start buttons each follow their own bit, so a pair may open with neither
    // checked. The inline, kanji and input pairs fall back to one side instead: without 0x20, kana
    // input is checked.
    Check(dialog, kFullWidthButtonId, mode & 0x10);
    Check(dialog, kHalfWidthButtonId, mode & 0x08);
    Check(dialog, (mode & 0x20) ? kRomajiInputButtonId : kKanaInputButtonId, true);
    Check(dialog, kHiraganaStartButtonId, mode & 0x04);
    Check(dialog, kKatakanaStartButtonId, mode & 0x02);
}

void Clicked(HWND dialog, ULONG button)
{
    for (const ButtonEffect& effect : kEffects) {
        if (effect.button != button) {
            continue;
        }
        if (effect.setting == nullptr) {
            // The inline rows carry 1 for on and 0 for off in their set value; their clear value
            // is not used.
            g_working.inline_ = effect.set != 0;
        } else {
            std::uint32_t& value = g_working.*effect.setting;
            // Only the bits of the clicked pair change. Half width on a mode of 0x30 gives 0x38
            // after setting 0x08 and 0x28 after clearing 0x10, with the romaji bit 0x20 untouched.
            value = (value | effect.set) & ~effect.clear;
        }
        Check(dialog, effect.partner, false);
        return;
    }
}

void Store(HWND dialog)
{
    g_kanaKanji.modeSetting = g_working.mode;
    g_kanaKanji.statusSetting = g_working.status;
    // The frame makes this switch, and its command carries no wanted value, so it is sent only
    // when the working copy differs from the live flag. Being sent and not posted, it is handled
    // before the dialog closes.
    if (g_working.inline_ != g_editor.flags.inlineConversion) {
        WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(kInlineConversionCommand),
                   MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }
    WinDismissDlg(dialog, DID_OK);
}

}  // namespace

MRESULT KanaKanjiDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        Open(dialog);
        return 0;
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == BN_CLICKED) {
            Clicked(dialog, SHORT1FROMMP(mp1));
        }
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            Store(dialog);
        } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            // Closes with the same result as OK, but nothing has been written to the live
            // settings.
            WinDismissDlg(dialog, DID_OK);
        }
        return 0;
    case WM_HELP:
        ShowHelpPanel(kKanaKanjiHelpPanel);
        return 0;
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}
