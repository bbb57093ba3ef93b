// The undo dialog through the real editor: its list of records, STEP UNDO,
// BLOCK UNDO of chosen items, RETRY, and OK keeping or Cancel throwing away
// everything changed while it was open, typing in the main window included.
// It runs owned by the desktop, so the tests act from inside its loop.
#include <filesystem>
#include <string>

#include "../app/dialog_probe.h"
#include "app/dialog_dispatch.h"
#include "core/dialog_support.h"
#include "commands/shell_commands.h"
#include "editing/edit_retrieve.h"
#include "editing/line_breaking.h"
#include "editing/line_operations.h"
#include "editing_fixture.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "platform/testing/test_hooks_graphics.h"
#include "resources/dialog_ids.h"
#include "store/file_loading.h"
#include "store/line_texts.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"
#include "store/undo_snapshot.h"
#include "view/go_to_line.h"
#include "view/view_geometry.h"

namespace {

// Tests the undo dialog while its own modal loop is running. A test first makes edits that fill
// the undo journal, then passes RunUndoDialog a callback that presses buttons, looks at the text
// and brings about the end of the dialog. What must hold once the dialog is gone is checked after
// that call returns. Text, flags and journal are global state shared by the main window and the
// dialog, so a callback can edit behind the dialog's back. The probe has to be created after the
// editor is open, because it needs its anchor block.
constexpr USHORT kUndoDialogCommand = 2313;

class UndoDialogTest : public LineEditingTest {
protected:
    void TearDown() override
    {
        // The journal's records are blocks of the memory pool, so they have to go before the base
        // class takes the editor down.
        DropUndoJournal();
        LineEditingTest::TearDown();
    }

    // Three edits, oldest first: line 0, line 2, line 1.
    void OpenEdited()
    {
        Open({"zero", "one", "two", "three"});
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
        Retype(0, "ZERO");
        Retype(2, "TWO");
        Retype(1, "ONE");
    }

    // Each call adds one record holding the line's former text, which is why OpenEdited ends with
    // a journal of three. The commit puts the typed line into the text before anything else looks
    // at it.
    static void Retype(int line, const std::string& bytes)
    {
        PlaceCursor(line, 0);
        TypeOver(bytes);
        ASSERT_TRUE(CommitLine());
    }

    // Opens the dialog and runs `steps` inside its loop; they must end it.
    void RunUndoDialog(std::function<void(HWND)> steps)
    {
        // The callback is registered before the dialog starts, since RunDialog does not return
        // until the dialog has ended. A failed ASSERT leaves just this lambda, not the test, and
        // then `steps` does not run.
        probe_.WhileOpen(kUndoDialogId, [steps = std::move(steps)](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
        });
        RunDialog(kUndoDialogCommand);
    }

    // The click is sent, not posted: callers read the text and the button states on the very next
    // line and count on the command having been carried out.
    static void Press(HWND dialog, ULONG button) { WinSendDlgItemMsg(dialog, button, BM_CLICK, 0, 0); }
    static bool Enabled(HWND dialog, ULONG control)
    {
        return WinIsWindowEnabled(WinWindowFromID(dialog, control)) != FALSE;
    }
    static MRESULT ToList(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        return WinSendDlgItemMsg(dialog, kUndoListId, msg, mp1, mp2);
    }
    // Reads the list back from the control itself. An item is the line number counted from one, a
    // blank and the old text: the record for line index 1 reads "2 one".
    static std::vector<std::string> Items(HWND dialog)
    {
        std::vector<std::string> items;
        const auto count = static_cast<SHORT>(SHORT1FROMMR(ToList(dialog, LM_QUERYITEMCOUNT, 0, 0)));
        for (SHORT i = 0; i < count; ++i) {
            char text[81] = {};
            // The upper half of mp1 carries the buffer size, which bounds the copy to the 81 bytes
            // of `text`.
            ToList(dialog, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text), MPFROMP(text));
            items.emplace_back(text);
        }
        return items;
    }
    // No journal at all counts as 0, as after ClearText, which drops it.
    static std::int32_t JournalCount() { return UndoJournal() == nullptr ? 0 : UndoJournal()->count; }
    // Index 0 is the newest record. The journal must exist and hold a record, so callers check
    // JournalCount first.
    static const UndoRecord& Head() { return *UndoRecordAt(UndoJournal(), 0); }

    DialogProbe probe_;
};

TEST_F(UndoDialogTest, ListsEveryRecordNewestFirstWithItsOldText)
{
    OpenEdited();
    std::vector<std::string> items;
    RunUndoDialog([&](HWND dialog) {
        items = Items(dialog);
        const std::filesystem::path picture = std::filesystem::path(TESSERA_TEST_OUTPUT) / "undo_dialog.png";
        std::filesystem::create_directories(picture.parent_path());
        EXPECT_TRUE(testhooks::SaveWindowPicture(dialog, picture.c_str()));
        EXPECT_FALSE(Enabled(dialog, kRetryButtonId));
        EXPECT_TRUE(Enabled(dialog, kStepUndoButtonId));
        Press(dialog, DID_OK);
    });
    EXPECT_EQ(items, (std::vector<std::string>{"2 one", "3 two", "1 zero"}));
    EXPECT_FALSE(DesktopDialogRunning(kUndoDialogId));
    EXPECT_EQ(JournalCount(), 3) << "OK with nothing undone keeps the journal";
}

TEST_F(UndoDialogTest, StepUndoTwiceThenCancelRestoresEverything)
{
    OpenEdited();
    const Lines before = Text();
    const char* typedMeanwhile = nullptr;
    RunUndoDialog([&](HWND dialog) {
        Press(dialog, kStepUndoButtonId);
        Press(dialog, kStepUndoButtonId);
        EXPECT_EQ(Text(), (Lines{"ZERO", "one", "two", "three"}));
        EXPECT_EQ(Items(dialog), (std::vector<std::string>{"1 zero"}));
        EXPECT_EQ(CurrentLineIndex(), 0) << "at the line of the next item";
        EXPECT_FALSE(Enabled(dialog, kBlockUndoButtonId));
        EXPECT_TRUE(Enabled(dialog, kRetryButtonId));
        // The main window stays usable meanwhile.
        Retype(3, "typed meanwhile");
        // Column 15 is the end of "typed meanwhile", so the new line splits nothing off and entry
        // 3 keeps the whole text.
        PlaceCursor(3, 15);
        NewLine();
        typedMeanwhile = g_editor.text.lines->entries[3].text;
        Press(dialog, DID_CANCEL);
    });
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(JournalCount(), 3);
    EXPECT_EQ(Head().line, 1) << "the journal is the one of before";
    // PoolFree gives 0 when it frees a block; a nonzero result here means that Cancel had already
    // released it.
    EXPECT_NE(PoolFree(const_cast<char*>(typedMeanwhile)), 0u) << "the text typed meanwhile went back to the pool";
    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"ZERO", "one", "TWO", "three"})) << "edit retrieve goes on from there";
}

TEST_F(UndoDialogTest, StepUndoThenOkKeepsTheTextAndCanBeRedone)
{
    OpenEdited();
    RunUndoDialog([&](HWND dialog) {
        Press(dialog, kStepUndoButtonId);
        Press(dialog, DID_OK);
    });
    EXPECT_EQ(Text(), (Lines{"ZERO", "one", "TWO", "three"}));
    // The three records from before stay, and the step adds a fourth holding the "ONE" it
    // replaced.
    ASSERT_EQ(JournalCount(), 4);
    EXPECT_EQ(std::string(Head().text, Head().length), "ONE") << "the newest record redoes the step";
    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"ZERO", "ONE", "TWO", "three"}));
}

TEST_F(UndoDialogTest, BlockUndoAppliesTheChosenItemsOnlyAndRetryStartsOver)
{
    OpenEdited();
    RunUndoDialog([&](HWND dialog) {
        // Items 0 and 2 are "2 one" and "1 zero". Item 1, "3 two", is left out, so "TWO" must
        // survive the block undo.
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(0), TRUE);
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
        Press(dialog, kBlockUndoButtonId);
        EXPECT_EQ(Text(), (Lines{"zero", "one", "TWO", "three"})) << "items 0 and 2: lines 1 and 0";
        EXPECT_FALSE(Enabled(dialog, kStepUndoButtonId));
        EXPECT_FALSE(Enabled(dialog, kBlockUndoButtonId)) << "the same records twice would undo twice";

        Press(dialog, kRetryButtonId);
        EXPECT_EQ(Text(), (Lines{"ZERO", "ONE", "TWO", "three"}));
        EXPECT_EQ(Items(dialog).size(), 3u);
        EXPECT_TRUE(Enabled(dialog, kStepUndoButtonId));
        EXPECT_TRUE(Enabled(dialog, kBlockUndoButtonId));
        EXPECT_FALSE(Enabled(dialog, kRetryButtonId));
        Press(dialog, DID_OK);
    });
    EXPECT_EQ(Text(), (Lines{"ZERO", "ONE", "TWO", "three"}));
    // Retry took back the block undo and its records too, so OK has nothing new to keep.
    EXPECT_EQ(JournalCount(), 3);
}

TEST_F(UndoDialogTest, UndoingAnInsertedLineAndADeletedLineInSteps)
{
    Open({"a", "b", "c"});
    ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    g_editor.flags.insertMode = true;
    PlaceCursor(0, 1);
    NewLine();  // "a" split: an inserted empty line below it
    // The text is now "a", "", "b", "c", so index 3 is the old "c".
    PlaceCursor(3, 0);
    DeleteCursorLine();
    ASSERT_EQ(Text(), (Lines{"a", "", "b"}));
    RunUndoDialog([&](HWND dialog) {
        // The count is taken once, before the loop, because the list shrinks with the steps.
        const std::size_t records = Items(dialog).size();
        for (std::size_t i = 0; i < records; ++i) {
            Press(dialog, kStepUndoButtonId);
        }
        EXPECT_EQ(Text(), (Lines{"a", "b", "c"}));
        Press(dialog, DID_OK);
    });
    EXPECT_EQ(Text(), (Lines{"a", "b", "c"}));
}

TEST_F(UndoDialogTest, OpeningItAgainBringsTheFirstToTheFront)
{
    OpenEdited();
    int dialogsSeen = 0;
    RunUndoDialog([&](HWND dialog) {
        probe_.WhileOpen(kUndoDialogId, [dialog](HWND again) {
            EXPECT_EQ(again, dialog);
            Press(dialog, DID_OK);
        });
        // The second call must hand the inner callback the same window. It returns while the outer
        // callback is still on the stack, so the dialog still counts as running below although OK
        // was pressed.
        RunDialog(kUndoDialogCommand);  // returns at once: one is running
        ++dialogsSeen;
        EXPECT_TRUE(DesktopDialogRunning(kUndoDialogId));
    });
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_FALSE(DesktopDialogRunning(kUndoDialogId));
}

TEST_F(UndoDialogTest, ANewTextClosesTheDialogAndLeavesNoSnapshot)
{
    OpenEdited();
    RunUndoDialog([&](HWND dialog) {
        Press(dialog, kStepUndoButtonId);
        // No button is pressed in this test: clearing the text is what ends the dialog. The window
        // itself lives on until the callback returns to the loop.
        ClearText();  // what New and every load do first
        EXPECT_FALSE(UndoSnapshotTaken());
        EXPECT_EQ(UndoJournal(), nullptr);
        EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kUndoDialogId), dialog) << "it ends once its loop sees it";
    });
    EXPECT_FALSE(DesktopDialogRunning(kUndoDialogId));
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kUndoDialogId), NULLHANDLE);
    Retype(0, "x");
    EXPECT_EQ(JournalCount(), 1) << "a fresh journal";
}

TEST_F(UndoDialogTest, EnterOnAnItemGoesToItsLineAndThePlaceIsRemembered)
{
    OpenEdited();
    SWP first{};
    RunUndoDialog([&](HWND dialog) {
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(1), TRUE);
        // Sends the notification the list box gives its owner on Enter or a double click. Item 1
        // is "3 two", hence line index 2.
        WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kUndoListId, LN_ENTER), 0);
        EXPECT_EQ(CurrentLineIndex(), 2);
        // With SWP_MOVE alone the zero size and HWND_TOP are ignored. The test ends with Cancel,
        // so the place must be kept even when the changes are not.
        WinSetWindowPos(dialog, HWND_TOP, 40, 30, 0, 0, SWP_MOVE);
        WinQueryWindowPos(dialog, &first);
        Press(dialog, DID_CANCEL);
    });
    SWP second{};
    RunUndoDialog([&](HWND dialog) {
        WinQueryWindowPos(dialog, &second);
        Press(dialog, DID_OK);
    });
    EXPECT_EQ(second.x, first.x);
    EXPECT_EQ(second.y, first.y);
}

// An edit retrieve in the main window while the dialog is open lets go of
// a text the snapshot still shows: Cancel must find it whole, OK releases it.
TEST_F(UndoDialogTest, TextsTheSnapshotSharesOutliveARetrieveMeanwhile)
{
    for (const ULONG end : {ULONG{DID_CANCEL}, ULONG{DID_OK}}) {
        SCOPED_TRACE(end);
        OpenEdited();
        const char* shared = g_editor.text.lines->entries[0].text;  // "ZERO", the snapshot's too
        RunUndoDialog([&](HWND dialog) {
            // Retyping moves "ZERO" out of the text and into a record, and the retrieve puts it
            // back. The words match again but the pointer does not, which is what tells the
            // snapshot's block from the copy.
            Retype(0, "again");
            UndoLastGroup();
            EXPECT_EQ(EntryText(0), "ZERO");
            EXPECT_NE(g_editor.text.lines->entries[0].text, shared) << "a copy came back";
            Press(dialog, end);
        });
        EXPECT_EQ(Text(), (Lines{"ZERO", "ONE", "TWO", "three"}));
        if (end == DID_CANCEL) {
            EXPECT_EQ(g_editor.text.lines->entries[0].text, shared) << "the snapshot's own line";
        } else {
            EXPECT_NE(PoolFree(const_cast<char*>(shared)), 0u) << "nothing points at it: released";
        }
        // Each round needs an editor of its own, so this one is shut down before OpenEdited starts
        // the next.
        CloseAndShutDown();
    }
}

TEST_F(UndoDialogTest, ItsListGoesToTheClipboardAndF1ShowsItsHelp)
{
    OpenEdited();
    RunUndoDialog([&](HWND dialog) {
        // Sends the command as the dialog's system menu would. Each copied item is prefixed with
        // the current file name and ends in a line feed.
        WinSendMsg(dialog, WM_SYSCOMMAND, MPFROMSHORT(kCopyListItem), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        WinSendMsg(dialog, WM_HELP, 0, 0);
        Press(dialog, DID_CANCEL);
    });
    const std::string file = g_editor.paths.currentFileName;
    EXPECT_EQ(testhooks::HostClipboardText(), file + " 2 one\n" + file + " 3 two\n" + file + " 1 zero\n");
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2410);
}

TEST_F(UndoDialogTest, AQuitWhileItRunsPutsTheTextBackAndLeavesNothingHeld)
{
    OpenEdited();
    const Lines before = Text();
    RunUndoDialog([&](HWND dialog) {
        Press(dialog, kStepUndoButtonId);
        ASSERT_NE(Text(), before);
        // A null window posts to this thread's queue, so the dialog's loop meets the quit after
        // the callback returns. It must then act as Cancel does: the step is taken back.
        WinPostMsg(NULLHANDLE, WM_QUIT, 0, 0);
    });
    EXPECT_FALSE(DesktopDialogRunning(kUndoDialogId));
    EXPECT_FALSE(UndoSnapshotTaken());
    EXPECT_FALSE(TextReleasesHeld());
    EXPECT_EQ(Text(), before);
    QMSG quit{};
    // The dialog's loop has consumed the quit, so it must be posted again for the main loop.
    // PM_REMOVE also keeps it from reaching a later test.
    EXPECT_TRUE(WinPeekMsg(g_editor.windows.hab, &quit, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "the quit goes on to the main loop";
}

// Cancel throws away what changed while the dialog was open, a save of it
// included: the text is then no longer what the file holds.
TEST_F(UndoDialogTest, CancelAfterASaveMeanwhileLeavesTheTextModified)
{
    OpenEdited();
    RunUndoDialog([&](HWND dialog) {
        Press(dialog, kStepUndoButtonId);
        ASSERT_TRUE(SaveCurrentText());
        // Shows the flag was clear before Cancel, so that finding it set afterwards is Cancel's
        // doing.
        ASSERT_FALSE(g_editor.text.documentModified);
        Press(dialog, DID_CANCEL);
    });
    ASSERT_EQ(Text(), (Lines{"ZERO", "ONE", "TWO", "three"}));
    EXPECT_TRUE(g_editor.text.documentModified) << "the file holds \"one\" on line 2, the text \"ONE\"";
}

// A deleted line put back out of view is one step, so that one edit
// retrieve after OK takes it away again.
TEST_F(UndoDialogTest, ALineRestoredOutOfViewIsRedoneInOneRetrieve)
{
    Lines lines;
    for (int i = 0; i < 100; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    Open(lines);
    ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    ASSERT_TRUE(GoToLine(80, 0));
    DeleteCursorLine();
    // Moving to the top puts index 80 out of view before the step restores it.
    ASSERT_TRUE(GoToLine(0, 0));
    RunUndoDialog([&](HWND dialog) {
        Press(dialog, kStepUndoButtonId);
        Press(dialog, DID_OK);
    });
    ASSERT_EQ(Text(), lines);
    UndoLastGroup();
    const Lines after = Text();
    ASSERT_EQ(after.size(), lines.size() - 1) << "line 81 after one retrieve: \"" << after[80] << '"';
    EXPECT_EQ(after[80], "line 81");
}

}  // namespace
