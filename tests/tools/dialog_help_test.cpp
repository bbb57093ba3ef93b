// F1 (WM_HELP) in each settings dialog shows the dialog's own help panel.
#include "settings_dialogs_fixture.h"

#include "platform/testing/test_hooks.h"
#include "resources/dialog_ids.h"

namespace {

// One row: the command that opens the dialog, and the panel its help must show.
struct HelpCase {
    USHORT command;
    ULONG dialogId;
    USHORT panel;
};

// Reads the help panel while the dialog is still open, since the Cancel click that follows closes
// it. WM_HELP is sent directly, so no F1 key handling is covered.
TEST_F(SettingsDialogs, EachDialogsHelpShowsItsPanel)
{
    StartEditorOnText();
    const HelpCase cases[] = {
        {3350, kSettingsDialogId, 2510},
        {2315, kFontDialogId, 2420},
        {2317, kKanaKanjiDialogId, 2470},
    };
    for (const HelpCase& row : cases) {
        SCOPED_TRACE(row.dialogId);
        RunWith(row.command, row.dialogId, [&row](HWND dialog) {
            WinSendMsg(dialog, WM_HELP, 0, 0);
            EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, row.panel);
            Click(dialog, DID_CANCEL);
        });
    }
}

}  // namespace
