// The settings dialog through the real editor: what it shows, what OK
// applies at once, the tab counts it refuses, Cancel, where it reopens, and
// its help.
#include "settings_dialogs_fixture.h"

#include "core/editor_state.h"
#include "platform/testing/test_hooks.h"
#include "resources/dialog_ids.h"
#include "tools/settings_dialog.h"

namespace {

constexpr USHORT kSettingsCommand = 3350;

// The count matters only for Take. The other rows carry 0 as a filler that is not compared.
struct TabCase {
    const char* typed;
    TabCountEntry::Kind kind;
    int count;
};

// Leading blanks and a plus sign are accepted and reading stops at the first character that is no
// digit, so "8x" gives 8. The usable range is 1 to 255. An empty field keeps the setting, while
// one holding only blanks is refused.
TEST(TabCount, WhatATypedCountAsksFor)
{
    const TabCase cases[] = {
        {"", TabCountEntry::Keep, 0},       {"8", TabCountEntry::Take, 8},
        {"8x", TabCountEntry::Take, 8},     {"  +12", TabCountEntry::Take, 12},
        {"255", TabCountEntry::Take, 255},  {"1", TabCountEntry::Take, 1},
        {"0", TabCountEntry::Refuse, 0},    {"-3", TabCountEntry::Refuse, 0},
        {"abc", TabCountEntry::Refuse, 0},  {"   ", TabCountEntry::Refuse, 0},
        {"256", TabCountEntry::Refuse, 0},  {"99999999999", TabCountEntry::Refuse, 0},
        {"-0", TabCountEntry::Refuse, 0},   {"+", TabCountEntry::Refuse, 0},
    };
    for (const TabCase& row : cases) {
        const TabCountEntry entry = ReadTabCount(row.typed);
        EXPECT_EQ(entry.kind, row.kind) << '"' << row.typed << '"';
        if (row.kind == TabCountEntry::Take) {
            EXPECT_EQ(entry.count, row.count) << '"' << row.typed << '"';
        }
    }
}

TEST_F(SettingsDialogs, ShowsTheSettingsAndOkAppliesThemAtOnce)
{
    StartEditorOnText();
    // Line ends must be showing at the start, otherwise the click on the hide button would change
    // nothing and the last check would prove nothing.
    ASSERT_TRUE(g_editor.flags.showLineEnds);
    RunWith(kSettingsCommand, kSettingsDialogId, [](HWND dialog) {
        EXPECT_EQ(Text(dialog, kTabCountFieldId), "4");
        EXPECT_EQ(Text(dialog, kIndexFileFieldId), "EPMKWHLP.NDX");
        EXPECT_TRUE(Checked(dialog, kShowLineEndsButtonId));
        EXPECT_FALSE(Checked(dialog, kHideLineEndsButtonId));
        KeepPicture(dialog, "settings_dialog.png");
        // The trailing letter takes the tolerant reading of counts through the whole dialog, down
        // to the stored 8.
        WinSetDlgItemText(dialog, kTabCountFieldId, "8x");
        WinSetDlgItemText(dialog, kIndexFileFieldId, "C.NDX");
        Click(dialog, kHideLineEndsButtonId);
        EXPECT_FALSE(Checked(dialog, kShowLineEndsButtonId)) << "the pair switch each other";
        Click(dialog, DID_OK);
    });
    EXPECT_FALSE(Open(kSettingsDialogId));
    EXPECT_EQ(g_editor.flags.tabCount, 8);
    EXPECT_EQ(g_editor.flags.keywordIndexName, "C.NDX");
    EXPECT_FALSE(g_editor.flags.showLineEnds);
}

TEST_F(SettingsDialogs, ARefusedTabCountSoundsTheAlarmAndChangesNothing)
{
    StartEditorOnText();
    // Six differs from the usual 4, so a refusal that fell back to the start value would be
    // noticed.
    g_editor.flags.tabCount = 6;
    for (const char* typed : {"0", "-2", "tab", "300"}) {
        SCOPED_TRACE(typed);
        RunWith(kSettingsCommand, kSettingsDialogId, [typed](HWND dialog) {
            WinSetDlgItemText(dialog, kTabCountFieldId, typed);
            // A second, valid change goes in with the bad count. It must not be applied either, so
            // a refusal holds for the whole dialog.
            Click(dialog, kHideLineEndsButtonId);
            // The count is taken just before OK because alarms from earlier rounds remain in it,
            // and only the difference belongs to this click.
            const int alarms = testhooks::AlarmCount(WA_WARNING);
            Click(dialog, DID_OK);
            EXPECT_EQ(testhooks::AlarmCount(WA_WARNING), alarms + 1);
            EXPECT_TRUE(WinIsWindowVisible(dialog)) << "the dialog stays for a count that can be used";
            // The refused OK leaves the dialog open, so it has to be closed before the next round
            // opens it again.
            Click(dialog, DID_CANCEL);
        });
        EXPECT_EQ(g_editor.flags.tabCount, 6);
        EXPECT_TRUE(g_editor.flags.showLineEnds);
    }
    // Both fields are emptied and confirmed with OK, which must close the dialog with the earlier
    // 6 and the file name intact.
    RunWith(kSettingsCommand, kSettingsDialogId, [](HWND dialog) {
        WinSetDlgItemText(dialog, kTabCountFieldId, "");
        WinSetDlgItemText(dialog, kIndexFileFieldId, "");
        const int alarms = testhooks::AlarmCount(WA_WARNING);
        Click(dialog, DID_OK);
        EXPECT_EQ(testhooks::AlarmCount(WA_WARNING), alarms) << "an empty field keeps its setting quietly";
    });
    EXPECT_EQ(g_editor.flags.tabCount, 6);
    EXPECT_EQ(g_editor.flags.keywordIndexName, "EPMKWHLP.NDX");
}

TEST_F(SettingsDialogs, CancelKeepsEverythingAndTheDialogReopensWhereItStood)
{
    StartEditorOnText();
    SWP moved{};
    RunWith(kSettingsCommand, kSettingsDialogId, [&moved](HWND dialog) {
        // With SWP_MOVE alone only the position counts, and the two zeros for the size are
        // ignored.
        WinSetWindowPos(dialog, NULLHANDLE, 40, 30, 0, 0, SWP_MOVE);
        // The position is read back instead of assuming 40 and 30, so the later comparison holds
        // even if the window ended up elsewhere.
        WinQueryWindowPos(dialog, &moved);
        WinSetDlgItemText(dialog, kTabCountFieldId, "2");
        Click(dialog, kHideLineEndsButtonId);
        Click(dialog, DID_CANCEL);
    });
    // Cancel drops the typed count and the clicked button, yet the position is remembered, as the
    // second opening shows.
    EXPECT_EQ(g_editor.flags.tabCount, 4);
    EXPECT_TRUE(g_editor.flags.showLineEnds);
    RunWith(kSettingsCommand, kSettingsDialogId, [&moved](HWND dialog) {
        SWP at{};
        WinQueryWindowPos(dialog, &at);
        EXPECT_EQ(at.x, moved.x);
        EXPECT_EQ(at.y, moved.y);
        Click(dialog, DID_CANCEL);
    });
}

}  // namespace
