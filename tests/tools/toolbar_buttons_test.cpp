// The toolbar's buttons clicked in the running editor: with the start values
// button 3 opens the undo dialog and buttons 4 to 9 do nothing; a button of
// each kind runs its command, opens its dialog, or starts its program with
// the expected argument vector and working directory.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "commands/command_id.h"
#include "platform/cp932.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_menus.h"
#include "platform/testing/test_hooks_programs.h"
#include "resources/dialog_ids.h"
#include "store/memory_pool.h"
#include "tools/toolbar_buttons.h"

namespace {

// Clicks real toolbar menu items in a started editor and watches what follows: a dialog, a changed
// flag or a recorded program start. Tests write an entry straight into g_toolButtons and then
// click, so a click must act on what the table holds at that moment. Button n is entry n - 1 of
// the table and menu item kFirstToolbarItem + n - 1. SetUp turns spawn recording on last, after
// the start-up work has settled, and TearDown turns it off first.
class ToolbarButtons : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        ASSERT_TRUE(StartOnFile("a.txt", "one\r\ntwo\r\n"));
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
        g_editor.flags.toolbarShown = true;
        // The flag has to be set first: WM_UPDATEFRAME makes the frame lay out its controls again.
        WinSendMsg(g_editor.windows.frame, WM_UPDATEFRAME, 0, 0);
        Settle();
        testhooks::RecordSpawns(true);
    }
    void TearDown() override
    {
        testhooks::RecordSpawns(false);
        RunningEditor::TearDown();
    }

    // Clicks button `number` (1 to 10); Click also runs what the click queued.
    static void ClickOnly(int number)
    {
        ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.windows.toolbarMenu,
                                             static_cast<USHORT>(kFirstToolbarItem + number - 1)));
    }
    void Click(int number)
    {
        ClickOnly(number);
        Settle();
    }

    DialogProbe probe_;
};

TEST_F(ToolbarButtons, StartValuesOpenTheUndoDialogAndLeaveTheRestIdle)
{
    bool undoOpened = false;
    // Click would settle here and open the queued dialog with nobody there to end it, so only the
    // click is made and the dialog opens under WhileOpen.
    ClickOnly(3);
    probe_.WhileOpen(kUndoDialogId, [&](HWND dialog) {
        undoOpened = dialog != NULLHANDLE;
        WinSendDlgItemMsg(dialog, DID_CANCEL, BM_CLICK, 0, 0);
    });
    Settle();
    EXPECT_TRUE(undoOpened);
    for (int number = 4; number <= 9; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(g_toolButtons[static_cast<std::size_t>(number - 1)].kind, kButtonUnassigned);
        // An unassigned button keeps its own item's number, so button 4 holds kFirstToolbarItem +
        // 3.
        EXPECT_EQ(g_toolButtons[static_cast<std::size_t>(number - 1)].number, kFirstToolbarItem + number - 1);
        Click(number);
    }
    EXPECT_TRUE(testhooks::SpawnCalls().empty());
    EXPECT_EQ(g_toolButtons[0].number, 2312);
    EXPECT_EQ(g_toolButtons[1].number, 2314);
    EXPECT_EQ(g_toolButtons[9].number, 2316);
}

TEST_F(ToolbarButtons, CommandButtonRunsItsCommand)
{
    g_toolButtons[4] = ToolButton{kButtonCommand, cmd::kLineNumbersToggle};
    const bool before = g_editor.flags.showLineNumbers;
    Click(5);
    EXPECT_NE(g_editor.flags.showLineNumbers, before);
}

TEST_F(ToolbarButtons, ExternalButtonStartsItsProgramInItsDirectory)
{
    // The Japanese name makes the code page matter: the record holds it in code page 932, while
    // the spawn is expected to get the UTF-8 path.
    const std::filesystem::path work = scratch_ / "ツール";
    std::filesystem::create_directory(work);
    const std::string program = (scratch_ / "tool").string();
    // The temporary stream closes at the end of the statement, so the script is written before its
    // mode changes.
    std::ofstream(program) << "#!/bin/sh\n";
    chmod(program.c_str(), 0755);
    auto* f = static_cast<ExternalFunction*>(PoolAlloc(sizeof(ExternalFunction)));
    *f = ExternalFunction{};
    f->sessionType = kSessionWindowProgram;
    const std::string programText = cp932::FromUtf8(program);
    const std::string dirText = cp932::FromUtf8(work.string());
    // The quotes hold "a b" together and are dropped, which gives three arguments with the program
    // itself first.
    const std::string parameters = "-n \"a b\"";
    f->program = PoolText(programText.c_str(), programText.size());
    f->workingDirectory = PoolText(dirText.c_str(), dirText.size());
    f->parameters = PoolText(parameters.c_str(), parameters.size());
    g_toolButtons[5] = ToolButton{kButtonExternal, 0, nullptr, f};
    // The directory is meant for the started program only; the editor's own must stay as it was.
    const auto cwdBefore = std::filesystem::current_path();
    Click(6);
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, (std::vector<std::string>{program, "-n", "a b"}));
    EXPECT_EQ(calls[0].workingDirectory, work.string());
    EXPECT_EQ(std::filesystem::current_path(), cwdBefore);
}

}  // namespace
