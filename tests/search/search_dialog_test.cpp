// The search dialog through the real editor: opened from the toolbar's
// button and by command 150, searching, picking a result, select all,
// replace in the selected lines (one undo group, overlong lines refused),
// Esc, and Cancel.  It runs owned by the desktop, so the tests act from
// inside its loop.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../app/dialog_probe.h"
#include "../editing/editing_fixture.h"
#include "app/dialog_dispatch.h"
#include "core/dialog_support.h"
#include "app/menu_commands.h"
#include "commands/command_registry.h"
#include "editing/edit_retrieve.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_keys.h"
#include "platform/testing/test_hooks_menus.h"
#include "resources/dialog_ids.h"
#include "search/search_commands.h"
#include "search/search_history.h"
#include "store/file_saving.h"
#include "store/ptr_list.h"
#include "store/undo_journal.h"

namespace {

// The number goes to RunDialog to start the dialog; the probe waits for the window under
// kSearchDialogId instead, so the two must not be swapped.
constexpr USHORT kSearchDialogCommand = 2314;
// The second byte, 0x5C, is also the code of a backslash, so a search that went byte by byte would
// find a backslash here.
const std::string kTable = "\x95\x5C";  // 表

using Items = std::vector<std::string>;

class SearchDialogTest : public LineEditingTest {
protected:
    // The probe needs the editor's anchor block, so it is created after Open and before a test
    // registers steps with WhileOpen.
    void OpenText(const Lines& lines)
    {
        Open(lines);
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    }

    // The undo journal goes first, while the state the base fixture tears down still stands.
    void TearDown() override
    {
        DropUndoJournal();
        LineEditingTest::TearDown();
    }

    // Opens the dialog and runs `steps` inside its loop; they must end it.
    void RunSearchDialog(std::function<void(HWND)> steps)
    {
        // The steps are registered before RunDialog, which comes back only once the dialog has
        // ended. Steps that press no closing button would leave the test hanging in the dialog's
        // loop.
        WhileOpen(std::move(steps));
        RunDialog(kSearchDialogCommand);
    }
    void WhileOpen(std::function<void(HWND)> steps)
    {
        // The closure takes the callable over, because the steps run later than this call. The
        // assertion inside it leaves only the closure, which keeps the steps from running on a
        // null window.
        probe_.WhileOpen(kSearchDialogId, [steps = std::move(steps)](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
        });
    }

    // The click is sent, not posted, and the tests read its outcome on their next line without
    // calling Settle.
    static void Press(HWND dialog, ULONG button) { WinSendDlgItemMsg(dialog, button, BM_CLICK, 0, 0); }
    // The low half of the reply is taken as a signed SHORT, so LIT_NONE comes back as -1 and
    // compares like an index.
    static SHORT ToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
    {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dialog, kSearchResultListId, msg, mp1, mp2)));
    }
    static Items ListItems(HWND dialog, ULONG id) { return ListItemTexts(dialog, id); }
    static Items Results(HWND dialog) { return ListItems(dialog, kSearchResultListId); }
    // Up to 79 bytes and the closing NUL fit; a longer field would be cut.
    static std::string SearchField(HWND dialog)
    {
        char text[80] = {};
        WinQueryDlgItemText(dialog, kSearchStringBoxId, sizeof text, text);
        return text;
    }
    static void Search(HWND dialog, const std::string& needle)
    {
        WinSetDlgItemText(dialog, kSearchStringBoxId, needle.c_str());
        Press(dialog, DID_OK);
    }
    // A journal that does not exist yet counts as empty, so a difference of two counts also holds
    // when the first change creates it.
    static std::int32_t JournalCount() { return UndoJournal() == nullptr ? 0 : UndoJournal()->count; }

    // Saves first, then reads in binary mode, so the CR LF pairs and the closing 0x1A can be
    // compared byte for byte.
    std::string SavedBytes()
    {
        EXPECT_TRUE(SaveFile());
        std::ifstream in(scratch_ / "text.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    DialogProbe probe_;
};

TEST_F(SearchDialogTest, TheToolbarsSecondButtonOpensItAndAResultGoesToItsLine)
{
    OpenText({"alpha", "xx yab zab", "none", "ab again"});
    DispatchCommand(3420, 0);  // show the toolbar
    Settle();
    const std::vector<RECTL> buttons = testhooks::ToolbarButtonRects(g_editor.windows.toolbarMenu);
    // Fatal, because the second rectangle is read on the next line.
    ASSERT_GE(buttons.size(), 2u);
    const RECTL second = buttons[1];
    testhooks::ClickWindow(g_editor.windows.toolbarMenu, 1, (second.xLeft + second.xRight) / 2,
                           (second.yBottom + second.yTop) / 2);
    bool opened = false;
    // Registered after the click but before Settle, whose message handling opens the dialog. The
    // flag shows that the steps ran at all; otherwise a dialog that never opened would leave the
    // checks below unmade.
    WhileOpen([&](HWND dialog) {
        opened = true;
        EXPECT_TRUE(DesktopDialogRunning(kSearchDialogId));
        Search(dialog, "ab");
        // Each item is the 1-based line number, right-aligned in four places, a blank, and the
        // line from the word with the first match. In "xx yab zab" the match is at byte 4, inside
        // "yab", so "xx " is left off.
        EXPECT_EQ(Results(dialog), (Items{"   2 yab zab", "   4 ab again"}));
        const std::filesystem::path picture = std::filesystem::path(TESSERA_TEST_OUTPUT) / "search_dialog.png";
        std::filesystem::create_directories(picture.parent_path());
        EXPECT_TRUE(testhooks::SaveWindowPicture(dialog, picture.c_str()));
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(1), TRUE);
        EXPECT_EQ(CurrentLineIndex(), 3) << "a picked result puts the cursor on its line";
        // LIT_NONE clears the selection, so what is selected afterwards comes from the button
        // alone.
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), FALSE);
        Press(dialog, kSelectAllButtonId);
        EXPECT_EQ(CurrentLineIndex(), 3) << "select all moves nothing";
        // The query gives the next selected item after item 0, so the answer 1 shows that the
        // second result is selected too.
        EXPECT_EQ(ToList(dialog, LM_QUERYSELECTION, MPFROMSHORT(0)), 1);
        Press(dialog, DID_CANCEL);
    });
    Settle();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(DesktopDialogRunning(kSearchDialogId));
    // The search itself records its string; leaving through Cancel does not take it back.
    EXPECT_EQ(HistoryStrings(), Items{"ab"});
}

TEST_F(SearchDialogTest, ReplaceChangesTheSelectedLinesAsOneUndoGroup)
{
    // Four lines hold an "a". Doubling each one turns the last line's 254 bytes into 508, far over
    // the limit of 255.
    OpenText({"a-a", "keep a", "b", kTable + "\\a", std::string(254, 'a')});
    const std::int32_t journalBefore = JournalCount();
    RunSearchDialog([&](HWND dialog) {
        Search(dialog, "a");
        ASSERT_EQ(Results(dialog).size(), 4u);
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(0), TRUE);
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(2), TRUE);
        ToList(dialog, LM_SELECTITEM, MPFROMSHORT(3), TRUE);
        WinSetDlgItemText(dialog, kReplacementFieldId, "aa");
        Press(dialog, kReplaceButtonId);
        EXPECT_EQ(Results(dialog), Items{"   2 a"}) << "the lines done leave the list";
        Press(dialog, DID_CANCEL);
    });
    EXPECT_EQ(Text(), (Lines{"aa-aa", "keep a", "b", kTable + "\\aa", std::string(254, 'a')}));
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), 1u) << "message 30 once, for the line that would pass 255";
    EXPECT_EQ(JournalCount() - journalBefore, 2) << "only the lines that changed are journalled";
    EXPECT_TRUE(g_editor.text.documentModified);
    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"a-a", "keep a", "b", kTable + "\\a", std::string(254, 'a')}))
        << "one retrieve undoes the whole replace";
}

TEST_F(SearchDialogTest, ABackslashIsNoPartOfADoubleByteCharacter)
{
    const std::string so = "\x83\x5C";  // ソ
    OpenText({kTable + so, "a\\b", kTable + "\\"});
    RunSearchDialog([&](HWND dialog) {
        Search(dialog, "\\");
        EXPECT_EQ(Results(dialog), (Items{"   2 a\\b", "   3 " + kTable + "\\"}));
        Press(dialog, kSelectAllButtonId);
        WinSetDlgItemText(dialog, kReplacementFieldId, "/");
        Press(dialog, kReplaceButtonId);
        Press(dialog, DID_CANCEL);
    });
    // The second bytes of both characters are still 0x5C in the file; only the two real
    // backslashes became slashes.
    EXPECT_EQ(SavedBytes(), kTable + so + "\r\na/b\r\n" + kTable + "/\r\n\x1A");
}

TEST_F(SearchDialogTest, AnEmptyReplacementDeletesAndTheLineBeingTypedCounts)
{
    OpenText({"one, two", "x"});
    PlaceCursor(1, 0);
    TypeOver("x, y");  // typed, not yet committed
    RunSearchDialog([&](HWND dialog) {
        Search(dialog, ", ");
        EXPECT_EQ(Results(dialog), Items{"   1 one, two"}) << "the stored text is searched";
        // Emptying the list leaves the second search as the only source of the results that are
        // selected and replaced.
        ToList(dialog, LM_DELETEALL);
        CommitLine();
        Search(dialog, ", ");
        Press(dialog, kSelectAllButtonId);
        // The replacement field was never filled in, so each ", " is replaced by nothing.
        Press(dialog, kReplaceButtonId);
        Press(dialog, DID_CANCEL);
    });
    EXPECT_EQ(Text(), (Lines{"onetwo", "xy"}));
}

TEST_F(SearchDialogTest, CommandOneFiftyRegistersTheWordAndAskingAgainSearchesIt)
{
    OpenText({"call foo(x);", "int bar;", "foo again"});
    // Column 6 lies inside "foo", which covers columns 5 to 7; the whole word is taken, not just
    // the part after the cursor.
    PlaceCursor(0, 6);
    RegisterSearchString();  // posts the dialog request, also without a history file yet
    Items firstResults;
    std::string field;
    // The first state is copied out before the second request changes both the field and the list;
    // it is checked after the dialog has closed.
    WhileOpen([&](HWND dialog) {
        field = SearchField(dialog);
        firstResults = Results(dialog);
        PlaceCursor(1, 4);
        RegisterSearchString();  // asked for again while open
        // The second request is only posted, so it has to be handled here, inside the open
        // dialog's loop, before the field is read.
        Settle();
        EXPECT_EQ(SearchField(dialog), "bar");
        EXPECT_EQ(Results(dialog), Items{"   2 bar;"}) << "the newest string is searched at once";
        Press(dialog, DID_CANCEL);
    });
    Settle();
    EXPECT_EQ(field, "foo") << "the newest string stands in the field";
    // Opening the dialog fills in the field but searches nothing; only the request made while it
    // is open starts a search.
    EXPECT_TRUE(firstResults.empty());
    EXPECT_EQ(HistoryStrings(), (Items{"bar", "foo"}));
}

TEST_F(SearchDialogTest, EscStopsALongSearchAndTheKeyReachesNothing)
{
    Lines lines(3000, "match here");
    OpenText(lines);
    RunSearchDialog([&](HWND dialog) {
        // Esc is both forced to read as held down and posted as a key message, so it is there for
        // the search in either form.
        testhooks::ForceKeyDown(kEscScanCode, 0);
        ASSERT_TRUE(testhooks::PostKey(dialog, {"Esc", ""}));
        Search(dialog, "match");
        // The forced state ends before the loop runs on, so that Settle does not see a key that is
        // still held.
        testhooks::ClearForcedKeys();
        EXPECT_LT(Results(dialog).size(), lines.size()) << "stopped before the end";
        // A leftover Esc message would be handled here and close the dialog, which the next check
        // would notice.
        Settle();
        EXPECT_TRUE(WinIsWindowVisible(dialog)) << "the Esc did not cancel the dialog";
        Press(dialog, DID_CANCEL);
    });
}


}  // namespace
