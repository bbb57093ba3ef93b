// The editor's shared dialog steps on a real dialog: the system menu
// trimmed to Move and Close, the copy-list item put first, that item
// reaching the dialog procedure, and Close cancelling the dialog.
#include <string>
#include <utility>
#include <vector>

#include "core/dialog_support.h"
#include "dialog_probe.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/system_menu.h"
#include "platform/testing/test_hooks_menus.h"
#include "resources/dialog_ids.h"
#include "running_editor.h"

namespace {

// Global because the dialog procedure is a plain function and cannot reach the fixture.
std::vector<USHORT> g_systemCommands;

// A list dialog's opening steps, on the product information template.
MRESULT ListDialogProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        TrimSystemMenu(dialog);
        AddCopyListItem(dialog);
        // FALSE leaves the initial focus to the dialog itself.
        return FALSE;
    case WM_SYSCOMMAND:
        // Recorded before the default procedure runs, since that one ends the dialog on SC_CLOSE.
        g_systemCommands.push_back(SHORT1FROMMP(mp1));
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

class DialogSupport : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        ASSERT_TRUE(Start((scratch_ / "tqe").string()));
        // The probe creates a window, so the editor has to be started first.
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
        // The list outlives a single test and would carry over its commands.
        g_systemCommands.clear();
    }

    // Blocks until the dialog is dismissed and returns its result, so a probe must be queued
    // beforehand.
    ULONG RunListDialog()
    {
        return WinDlgBox(HWND_DESKTOP, g_editor.windows.frame, ListDialogProc, NULLHANDLE, kProductInfoDialogId,
                         nullptr);
    }

    DialogProbe probe_;
};

TEST_F(DialogSupport, TrimmedMenuHoldsTheCopyItemMoveAndCloseAndCloseCancels)
{
    std::vector<std::pair<USHORT, std::string>> items;
    bool copyChosen = false;
    // Runs inside RunListDialog below, while the captured locals are still alive. A failed ASSERT
    // in here leaves just the lambda, which is why the results are checked again after the dialog.
    probe_.WhileOpen(kProductInfoDialogId, [&](HWND dialog) {
        ASSERT_NE(dialog, NULLHANDLE);
        items = testhooks::SystemMenuItems(dialog);
        ASSERT_TRUE(testhooks::ClickSystemMenuItem(dialog, kCopyListItem));
        QMSG qmsg{};
        // Lets a posted menu command reach ListDialogProc before the list is compared.
        while (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(g_editor.windows.hab, &qmsg);
        }
        // Taken before Close is clicked, so it shows that the copy item arrived alone and exactly
        // once.
        copyChosen = g_systemCommands == std::vector<USHORT>{kCopyListItem};
        ASSERT_TRUE(testhooks::ClickSystemMenuItem(dialog, SC_CLOSE));
    });
    EXPECT_EQ(RunListDialog(), DID_CANCEL) << "Close cancels; the copy item ended nothing";
    std::vector<USHORT> ids;
    for (const auto& item : items) {
        ids.push_back(item.first);
    }
    EXPECT_EQ(ids, (std::vector<USHORT>{kCopyListItem, SC_MOVE, SC_CLOSE}));
    // Guards items[0] below in case the probe stopped early.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].second, "クリップボードへ転写");
    EXPECT_TRUE(copyChosen) << "the copy item reached the dialog procedure as WM_SYSCOMMAND";
    EXPECT_EQ(g_systemCommands, (std::vector<USHORT>{kCopyListItem, SC_CLOSE}));
}

}  // namespace
