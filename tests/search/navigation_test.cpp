// Going to lines through the real editor: the function list and the jump
// dialog with its list of changed lines, go-to line keeping what was typed,
// and repeat search (command 130).
#include <filesystem>
#include <string>
#include <vector>

#include "../app/dialog_probe.h"
#include "../editing/editing_fixture.h"
#include "app/dialog_dispatch.h"
#include "core/dialog_support.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing/test_hooks_graphics.h"
#include "platform/testing/test_hooks_keys.h"
#include "resources/dialog_ids.h"
#include "search/function_list.h"
#include "search/search_commands.h"
#include "search/search_history.h"
#include "store/line_index.h"
#include "view/go_to_line.h"
#include "view/jump_list.h"

namespace {

// Moves through a text by dialogs and commands and checks where the cursor and the view end up. A
// dialog's steps are handed to the probe before the dialog is asked for, and the probe runs them
// while it is open; the results are then read from the shared g_editor and the cursor. Line
// indexes in the code count from 0, while numbers shown in lists or typed by the user count from
// 1, so "150" leads to index 149.
constexpr USHORT kJumpDialogCommand = 2311;
constexpr USHORT kFunctionListDialogCommand = 2319;

using Items = std::vector<std::string>;

class NavigationTest : public LineEditingTest {
protected:
    void OpenText(const Lines& lines)
    {
        Open(lines);
        // The probe is created with the editor's own handle, so the text has to be opened first.
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
    }

    void RunDialogWith(USHORT command, ULONG dialogId, std::function<void(HWND)> steps)
    {
        // Registered before RunDialog, so that the steps are in place when the dialog comes up.
        // The assertion leaves only this lambda, which skips the steps when there is no dialog.
        probe_.WhileOpen(dialogId, [steps = std::move(steps)](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            steps(dialog);
        });
        RunDialog(command);
    }

    static Items ListItems(HWND dialog, ULONG id) { return ListItemTexts(dialog, id); }

    static void SavePicture(HWND dialog, const char* name)
    {
        // The picture is there for people to look at; the test only checks that it could be saved.
        const std::filesystem::path picture = std::filesystem::path(TESSERA_TEST_OUTPUT) / name;
        std::filesystem::create_directories(picture.parent_path());
        EXPECT_TRUE(testhooks::SaveWindowPicture(dialog, picture.c_str()));
    }

    static void Retype(int line, const std::string& bytes)
    {
        PlaceCursor(line, 0);
        TypeOver(bytes);
        ASSERT_TRUE(CommitLine());
    }

    DialogProbe probe_;
};

TEST_F(NavigationTest, TheFunctionListListsDefinitionsAndEnterGoesToOne)
{
    OpenText({"#include <x.h>", "int f(void);", "static int g(int a,", "                int b)", "{", "}", "",
              "void h(void) {", "    if (x) {", "    }", "}"});
    RunDialogWith(kFunctionListDialogCommand, kFunctionListDialogId, [&](HWND dialog) {
        // The number is right-aligned in four places. The definition spread over two lines is
        // listed by its first one, and the prototype and the `if` are left out.
        EXPECT_EQ(ListItems(dialog, kFunctionListId), (Items{"   3 static int g(int a,", "   8 void h(void) {"}));
        SavePicture(dialog, "function_list.png");
        WinSendDlgItemMsg(dialog, kFunctionListId, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        EXPECT_EQ(CurrentLineIndex(), 0) << "a plain selection goes nowhere";
        WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kFunctionListId, LN_ENTER), 0);
        EXPECT_EQ(CurrentLineIndex(), 7);
        EXPECT_EQ(CursorBytePosition(), 0);
        WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    });
    EXPECT_FALSE(DesktopDialogRunning(kFunctionListDialogId));
    int foundAfterEsc = 0;
    // The second function asks whether to stop and says yes from the start. The counter stays 0
    // although this text has two definitions.
    ForEachFunctionDefinition(
        *g_editor.text.lines, [&](std::int32_t) { return ++foundAfterEsc > 0; }, [] { return true; });
    EXPECT_EQ(foundAfterEsc, 0) << "a stop asked for at once finds nothing";
}

TEST_F(NavigationTest, TheJumpDialogPreviewsJumpsAndPutsTheViewBack)
{
    Lines lines;
    for (int i = 1; i <= 200; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    OpenText(lines);
    Retype(11, "changed 12");
    Retype(29, "changed 30");
    Retype(29, "changed 30 again");
    PlaceCursor(2, 0);
    // Taken before the dialog opens, because picking an item there moves the view.
    const std::int32_t topBefore = g_editor.view.topLine;
    GoToLineDialog();  // command 127 asks the frame for the dialog
    // The steps run in a callback. Without this flag a dialog that never opened would go
    // unnoticed, since the cursor and view checks below would pass anyway.
    bool opened = false;
    probe_.WhileOpen(kJumpDialogId, [&](HWND dialog) {
        // Ahead of the flag, so a missing dialog does not count as opened.
        ASSERT_NE(dialog, NULLHANDLE);
        opened = true;
        EXPECT_EQ(ListItems(dialog, kJumpBoxId), (Items{"30 changed 30 again", "12 changed 12"}))
            << "newest first, the same line twice in a row once";
        SavePicture(dialog, "jump_dialog.png");
        WinSendDlgItemMsg(dialog, kJumpBoxId, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        EXPECT_EQ(CurrentLineIndex(), 11) << "a picked item shows its place";
        ASSERT_TRUE(testhooks::SendKey(WinWindowFromID(dialog, kJumpBoxId), {"Esc", ""}));
    });
    // Lets the requested dialog run its course before the results are checked.
    Settle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(CurrentLineIndex(), 2) << "Esc puts the view back";
    EXPECT_EQ(g_editor.view.topLine, topBefore);

    RunDialogWith(kJumpDialogCommand, kJumpDialogId, [&](HWND dialog) {
        // Puts the number in the entry field; the CBN_ENTER notification that follows is what
        // makes the dialog act on it.
        WinSetDlgItemText(dialog, kJumpBoxId, "150");
        WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kJumpBoxId, CBN_ENTER), 0);
    });
    EXPECT_EQ(CurrentLineIndex(), 149);
    RunDialogWith(kJumpDialogCommand, kJumpDialogId, [&](HWND dialog) {
        EXPECT_EQ(ListItems(dialog, kJumpBoxId).front(), "150 line 150") << "a typed jump joins the list";
        WinSetDlgItemText(dialog, kJumpBoxId, "abc");
        WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kJumpBoxId, CBN_ENTER), 0);
    });
    EXPECT_EQ(CurrentLineIndex(), 149) << "letters close the dialog without moving";
    EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(HWND_DESKTOP, kJumpDialogId)));
}

TEST_F(NavigationTest, AJumpListEntryBeyondTheTextShowsItsNumberOnly)
{
    Lines lines(1000, "b");
    OpenText(lines);
    JumpListAddLine(1040);
    JumpListAddLine(2);
    // Takes an index and shows it plus one. With 1000 lines index 1039 has no text, so the number
    // and its blank are all that is left.
    EXPECT_EQ(JumpItemText(1039), "1040 ");
    EXPECT_EQ(JumpItemText(1), "2 b");
    EXPECT_EQ(JumpItemText(1000), "1001 ") << "the open line has no text";
    // "1000 " takes 5 bytes and the text 255, together 260. A plain cut at 259 would keep 0x95
    // without its second byte, so the whole character goes and 258 bytes remain.
    Retype(999, std::string(253, 'x') + "\x95\x5C");
    EXPECT_EQ(JumpItemText(999), "1000 " + std::string(253, 'x')) << "cut to 259 bytes, never inside 表";
}

TEST_F(NavigationTest, GoingToALineKeepsWhatWasTyped)
{
    OpenText({"zero", "one", "two"});
    PlaceCursor(1, 0);
    TypeOver("typed");
    // The typed bytes are not committed here by the test; the move itself has to store them. 1
    // means the line was reached.
    ASSERT_EQ(GoToLine(2, 0), 1);
    EXPECT_EQ(Text(), (Lines{"zero", "typed", "two"}));
    EXPECT_EQ(CurrentLineIndex(), 2);
    // The text has three lines, so 9 is refused with 0 and the cursor stays where it was.
    EXPECT_EQ(GoToLine(9, 0), 0);
    EXPECT_EQ(CurrentLineIndex(), 2);
}

TEST_F(NavigationTest, RepeatSearchGoesToTheNextMatchFromTheNextWord)
{
    OpenText({"foo x foo", "none here", "", "a ab", "last foo"});
    // The explicit length 4 keeps the NUL that ends the entry; without it the string would stop
    // after "foo".
    WriteFile("$FINDLST.TQE", std::string("foo\0", 4));
    PlaceCursor(0, 0);
    RepeatSearch();
    EXPECT_EQ(CursorBytePosition(), 0) << "nothing without a history in memory";
    ASSERT_TRUE(ReloadHistory());
    // The match under the cursor at column 0 is passed over: the next word is "x" at 4, and the
    // first match from there is at 6.
    RepeatSearch();
    EXPECT_EQ(CurrentLineIndex(), 0);
    EXPECT_EQ(CursorBytePosition(), 6) << "from the next word on";
    RepeatSearch();
    EXPECT_EQ(CurrentLineIndex(), 4);
    EXPECT_EQ(CursorBytePosition(), 5);
    // The five lines have indexes 0 to 4, so 5 is the position just past the last one.
    RepeatSearch();
    EXPECT_EQ(CurrentLineIndex(), 5) << "no more: the walk ends at the text's end";
    EXPECT_EQ(CursorBytePosition(), 0);
    ClearSearchStrings();
    EXPECT_FALSE(HistoryExists());
}

}  // namespace
