// The editor's menus: the main menu's items as the menu bar holds them, and
// the first commands its items run, chosen by clicking them.
#include <cstring>
#include <string>
#include <vector>

#include "running_editor.h"
#include "platform/testing/test_hooks_clipboard.h"
#include "platform/cp932.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "app/main_menu.h"
#include "editing/marking.h"
#include "platform/testing/test_hooks_files.h"
#include "platform/testing/test_hooks_menus.h"
#include "store/line_buffer.h"
#include "store/line_index.h"

namespace {

// Takes the place of the edit window's procedure to catch the keys that menu items send. Its
// members are static because a window procedure gets no pointer to an object, so tests share them:
// a test clears seen, stores the replaced procedure in previous and puts it back at its end.
struct EditKeys {
    static inline std::vector<CharMsg> seen;
    static inline PFNWP previous = nullptr;
    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_CHAR) {
            seen.push_back(CharMsgOf(mp1, mp2));
            // The key stops here and never reaches the editor. So a Delete or paste key changes no
            // text, and the mark a test has set still holds for its next case.
            return TRUE;
        }
        return previous(hwnd, msg, mp1, mp2);
    }
};

// Starts the editor on a text of 100 lines before each test. Tests choose items by id through
// Choose, then look at the editor's state, the menu's held texts or the recorded dialogs.
class MainMenu : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        testhooks::ScriptFileDialogs(true);
        UseFixedCells();
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        ASSERT_TRUE(StartOnFile("menu.txt", text));
        menu_ = g_editor.windows.mainMenu;
        ASSERT_NE(menu_, NULLHANDLE);
    }

    static std::string HeldText(HWND menu, USHORT id)
    {
        // Zero-filled, so a query that writes nothing gives an empty string. The text comes back
        // in code page 932 with "~" before the mnemonic, which is why callers convert what they
        // expect from UTF-8.
        char text[64] = {};
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
        return text;
    }

    void Choose(USHORT id)
    {
        // True does not mean that a command ran: tests also choose disabled items through here and
        // expect no effect. A failed assertion leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(testhooks::ClickMenuItem(menu_, id)) << id;
        Settle();
    }

    static void ModifyFirstLine()
    {
        // The line has to be in the buffer before its bytes are overwritten.
        CheckOutLine(0);
        LineBuffer& buffer = *g_editor.text.buffer;
        std::memcpy(buffer.data, "changed", 7);
        buffer.length = 7;
        buffer.dirty = 1;
    }

    static LONG EditHeight()
    {
        SWP edit{};
        WinQueryWindowPos(g_editor.windows.edit, &edit);
        return edit.cy;
    }

    // Stays usable while the menu bar is hidden: the label of item 3405 is read through it in that
    // state too.
    HWND menu_ = NULLHANDLE;
};

TEST_F(MainMenu, TheMenuBarHoldsEveryItemWithItsId)
{
    EXPECT_EQ(WinWindowFromID(g_editor.windows.frame, FID_MENU), menu_);
    EXPECT_EQ(WinSendMsg(menu_, MM_QUERYITEMCOUNT, 0, 0), 4u) << "File, Edit, Options, Help";
    // Item 3405 is not in this table. Its label depends on whether the bar is shown, and the
    // hidden-bar test checks both forms.
    const struct {
        USHORT id;
        const char* text;  // UTF-8
    } items[] = {
        {2401, "ファイル(~F)"}, {2402, "新規(~N)"}, {2403, "オープン(~O)..."}, {2404, "保存(~S)..."},
        {2405, "別名保存(~A)..."}, {2500, "編集(~E)"}, {2507, "アンドゥー\tAlt+Backspace"},
        {2503, "削除\tShift+Delete"}, {2504, "コピー\tCtrl+Insert"}, {2505, "貼付\tShift+Insert"},
        {2600, "やり直し(~R)"}, {2602, "起動時内容で(~M)"}, {2601, "ディスクから(~D)"},
        {3000, "オプション(~O)"}, {3100, "前景色(~F)"}, {3110, "~Black"}, {3120, "B~lue"},
        {3130, "~Red"}, {3140, "~Default"}, {3200, "背景色(~B)"}, {3210, "~Yellow"},
        {3220, "~Pink"}, {3230, "~Cyan"}, {3240, "~Default"}, {3400, "ツールバー(~T)"},
        {3420, "表示"}, {3430, "設定..."}, {3350, "設定(~S)..."}, {3410, "キー割り当て(~K)..."},
        {3300, "フォント(~O)..."}, {9000, "ヘルプ(~H)"}, {9400, "ヘルプ索引(~I)..."},
        {9200, "ヘルプ一般(~G)..."}, {9100, "ヘルプ使用方法(~U)..."}, {9600, "製品情報(~P)..."},
    };
    for (const auto& item : items) {
        EXPECT_EQ(HeldText(menu_, item.id), cp932::FromUtf8(item.text)) << item.id;
    }
    // The shown label differs from the held one: it is UTF-8 and marks the mnemonic with "&"
    // instead of "~".
    EXPECT_EQ(testhooks::ShownMenuLabel(menu_, 2401), "ファイル(&F)");
}

// Every submenu's items in order, separators (0) where the menu has them.
TEST_F(MainMenu, SubmenusHoldTheirItemsInOrderWithTheirSeparators)
{
    const struct {
        USHORT submenu;
        std::vector<USHORT> items;
    } menus[] = {
        {2401, {2402, 2403, 0, 2404, 2405}},
        {2500, {2507, 0, 2503, 2504, 2505, 0, 2600}},
        {2600, {2602, 2601}},
        {3000, {3100, 3200, 0, 3405, 3400, 0, 3350, 3410, 3300}},
        {3100, {3110, 3120, 3130, 3140}},
        {3200, {3210, 3220, 3230, 3240}},
        {3400, {3420, 3430}},
        {9000, {9400, 9200, 9100, 0, 9600}},
    };
    // Whole lists are compared, so a missing, extra or moved item or separator fails. A submenu
    // such as 2600 stands as one item in its parent's row and has a row of its own.
    for (const auto& m : menus) {
        EXPECT_EQ(testhooks::ShownSubmenuItems(menu_, m.submenu), m.items) << m.submenu;
    }
}

TEST_F(MainMenu, EveryMenuOpensWithItsItemsSetUpForTheText)
{
    // TRUE makes the query search the submenus as well. The answer is the state from when the
    // submenu was last opened, so each change below is followed by a new OpenSubmenu before
    // asking.
    const auto enabled = [this](USHORT id) {
        const auto attributes = static_cast<USHORT>(
            WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED)));
        return (attributes & MIA_DISABLED) == 0;
    };
    for (const USHORT submenu : {2401, 2500, 2600, 3000, 3100, 3200, 3400, 9000}) {
        EXPECT_TRUE(testhooks::OpenSubmenu(menu_, submenu)) << submenu;
    }
    // Nothing marked, nothing on the clipboard, nothing to undo.
    testhooks::ClearHostClipboard();
    ASSERT_TRUE(testhooks::OpenSubmenu(menu_, 2500));
    for (const USHORT item : {2503, 2504, 2505, 2507}) {
        EXPECT_FALSE(enabled(item)) << item;
    }
    // Each step serves some of the four items: the mark is for delete and copy, the clipboard text
    // for paste, and the committed edit for undo.
    g_editor.flags.markActive = true;
    g_editor.mark = MarkState{0, 0, 0, 3};
    testhooks::SetHostClipboardText("x");
    ModifyFirstLine();
    CommitLine();
    ASSERT_TRUE(testhooks::OpenSubmenu(menu_, 2500));
    for (const USHORT item : {2503, 2504, 2505, 2507}) {
        EXPECT_TRUE(enabled(item)) << item;
    }

    // The colour in use cannot be chosen again.
    ASSERT_TRUE(testhooks::OpenSubmenu(menu_, 3100));
    EXPECT_FALSE(enabled(3110));
    EXPECT_TRUE(enabled(3120));
    // Choosing blue moves the disabled state from black (3110) to blue (3120). The default item
    // 3140 stays enabled, although it gives black as well.
    Choose(3120);
    ASSERT_TRUE(testhooks::OpenSubmenu(menu_, 3100));
    EXPECT_FALSE(enabled(3120));
    EXPECT_TRUE(enabled(3110));
    EXPECT_TRUE(enabled(3140));
    ASSERT_TRUE(testhooks::OpenSubmenu(menu_, 3200));
    EXPECT_FALSE(enabled(3240)) << "the default background is in use";
    EXPECT_TRUE(enabled(3210));

    ASSERT_TRUE(g_editor.help.available);
    ASSERT_TRUE(testhooks::OpenSubmenu(menu_, 9000));
    for (const USHORT item : {9100, 9200, 9400, 9600}) {
        EXPECT_TRUE(enabled(item)) << item;
    }
}

TEST_F(MainMenu, TheBlockItemsSendTheKeysTheirLabelsName)
{
    EditKeys::seen.clear();
    // The call returns the procedure it replaces, which Proc needs for passing on all messages but
    // WM_CHAR.
    EditKeys::previous = WinSubclassWindow(g_editor.windows.edit, EditKeys::Proc);
    // Delete and copy need a marked area, paste text on the clipboard.
    g_editor.flags.markActive = true;
    g_editor.mark = MarkState{0, 0, 0, 3};
    testhooks::SetHostClipboardText("x");
    const struct {
        USHORT item;
        USHORT shift;
        USHORT virtualKey;
    } cases[] = {{2503, KC_SHIFT, VK_DELETE},
                 {2504, KC_CTRL, VK_INSERT},
                 {2505, KC_SHIFT, VK_INSERT}};
    for (const auto& c : cases) {
        EditKeys::seen.clear();
        Choose(c.item);
        ASSERT_EQ(EditKeys::seen.size(), 1u) << c.item;
        // The flags are compared as a whole, so a key-up or a character flag beside the virtual
        // key would fail too.
        EXPECT_EQ(EditKeys::seen[0].flags, KC_VIRTUALKEY | c.shift) << c.item;
        EXPECT_EQ(EditKeys::seen[0].virtualKey, c.virtualKey) << c.item;
    }
    // Gives the window its own procedure back, so that keys reach the editor again before the
    // fixture closes it.
    WinSubclassWindow(g_editor.windows.edit, EditKeys::previous);
}

// Undo takes back the last change wherever the cursor stands: at a line's
// start or inside it, where BACK SPACE would join or delete.
TEST_F(MainMenu, UndoTakesBackTheLastChangeAndDeletesNothing)
{
    for (const std::int32_t column : {0, 3}) {
        SCOPED_TRACE(column);
        PlaceCursor(0, 0);
        ModifyFirstLine();
        PlaceCursor(1, column);  // commits "changed"
        ASSERT_EQ(EntryText(0), "changed");
        Choose(2507);
        EXPECT_EQ(EntryText(0), "line 0");
        EXPECT_EQ(EntryText(1), "line 1");
        EXPECT_EQ(g_editor.text.lines->count.load(), 100);
    }
}

TEST_F(MainMenu, BlockItemsAreDisabledWithoutAMarkedArea)
{
    g_editor.flags.markActive = false;
    testhooks::ClearHostClipboard();
    EditKeys::seen.clear();
    EditKeys::previous = WinSubclassWindow(g_editor.windows.edit, EditKeys::Proc);
    Choose(2503);
    Choose(2504);
    EXPECT_TRUE(EditKeys::seen.empty()) << "delete and copy cannot be chosen";
    // A mark whose two corners give the same product of line and column
    // still covers text.
    g_editor.flags.markActive = true;
    g_editor.mark = MarkState{1, 2, 2, 1};
    Choose(2504);
    EXPECT_EQ(EditKeys::seen.size(), 1u);
    WinSubclassWindow(g_editor.windows.edit, EditKeys::previous);
}

TEST_F(MainMenu, NewAsksAboutAModifiedTextAndADisabledNewDoesNothing)
{
    ModifyFirstLine();
    // The second parameter holds the mask and then the value: MIA_DISABLED twice sets the bit, and
    // MIA_DISABLED with 0, as used further down, clears it.
    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(2402, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    Choose(2402);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
    EXPECT_EQ(g_editor.text.lines->count.load(), 100);

    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(2402, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    // Answers are queued before the choice because the box opens and closes while Choose runs.
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    Choose(2402);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(testhooks::MessageBoxCalls()[0].title, "\x8D\x58\x90\x56\x8F\xEE\x95\xF1");  // "更新情報"
    EXPECT_EQ(g_editor.text.lines->count.load(), 0) << "No lets the text go";
}

TEST_F(MainMenu, OpenAsksAboutAModifiedTextOnceAFileIsChosen)
{
    const std::string other = WriteFile("other.txt", "other\r\n");
    testhooks::QueueFileDialogAnswer({DID_OK, other});
    Choose(2403);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty()) << "nothing to save";
    // The file's lines are indexed in the background. Waiting for that and then handling the
    // messages it posted makes the new text complete before the next step edits it.
    WaitForIndexer();
    Settle();
    EXPECT_EQ(g_editor.paths.currentFileName, other);

    // A cancelled dialog lets nothing go, so there is nothing to ask.
    ModifyFirstLine();
    // No answer is queued for this dialog, so it counts as cancelled.
    Choose(2403);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
    EXPECT_EQ(EntryText(0), "changed");

    // The edit made above is still uncommitted, so this choice has something to ask about without
    // another ModifyFirstLine.
    testhooks::QueueFileDialogAnswer({DID_OK, WriteFile("third.txt", "3\r\n")});
    testhooks::QueueMessageBoxAnswer(MBID_CANCEL);
    Choose(2403);
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(g_editor.paths.currentFileName, other) << "Cancel keeps the text";
    // Three choices opened three dialogs but only one box: the question comes after a file is
    // chosen, not before the dialog.
    EXPECT_EQ(testhooks::FileDialogCalls().size(), 3u);
}

TEST_F(MainMenu, BothReloadsAskAboutAModifiedText)
{
    for (USHORT item : {USHORT{2601}, USHORT{2602}}) {
        ModifyFirstLine();
        // The list of calls keeps growing over the rounds, so each round compares with the count
        // it started from.
        const std::size_t asked = testhooks::MessageBoxCalls().size();
        testhooks::QueueMessageBoxAnswer(MBID_CANCEL);
        Choose(item);
        EXPECT_EQ(testhooks::MessageBoxCalls().size(), asked + 1) << item;
        EXPECT_EQ(EntryText(0), "changed") << item << ": Cancel keeps the edit";

        testhooks::QueueMessageBoxAnswer(MBID_NO);
        Choose(item);
        WaitForIndexer();
        Settle();
        EXPECT_EQ(EntryText(0), "line 0") << item << ": No lets it go";
    }
}

TEST_F(MainMenu, ColourItemsCommitTheLineAndRepaintInTheirColour)
{
    // Black (3110) comes after red because the colour in use is disabled: at the start, choosing
    // it would do nothing and the line would stay uncommitted.
    const struct {
        USHORT item;
        ULONG query;
        LONG color;
    } cases[] = {{3120, MLM_QUERYTEXTCOLOR, CLR_BLUE},   {3130, MLM_QUERYTEXTCOLOR, CLR_RED},
                 {3110, MLM_QUERYTEXTCOLOR, CLR_BLACK},  {3140, MLM_QUERYTEXTCOLOR, CLR_BLACK},
                 {3210, MLM_QUERYBACKCOLOR, CLR_YELLOW}, {3220, MLM_QUERYBACKCOLOR, CLR_PINK},
                 {3230, MLM_QUERYBACKCOLOR, CLR_CYAN},   {3240, MLM_QUERYBACKCOLOR, CLR_WHITE}};
    for (const auto& c : cases) {
        ModifyFirstLine();
        Choose(c.item);
        EXPECT_EQ(static_cast<LONG>(WinSendMsg(g_editor.windows.edit, c.query, 0, 0)), c.color) << c.item;
        EXPECT_FALSE(g_editor.text.buffer->dirty) << c.item;
        EXPECT_EQ(EntryText(0), "changed") << c.item;
    }
}

TEST_F(MainMenu, AHiddenMenuBarGivesItsHeightToTheText)
{
    const HWND bar = WinWindowFromID(g_editor.windows.frame, FID_MENU);
    const int barHeight = testhooks::MenuBarHeight(bar);
    ASSERT_GT(barHeight, 0);
    const LONG shownHeight = EditHeight();

    Choose(3405);
    EXPECT_FALSE(g_editor.flags.menuBarShown);
    EXPECT_EQ(testhooks::MenuBarHeight(bar), 0);
    EXPECT_EQ(EditHeight(), shownHeight + barHeight);
    EXPECT_EQ(HeldText(menu_, 3405), cp932::FromUtf8("メニューバー表示"));

    // With the cursor on the last row the bar comes back: the text moves up
    // so that the cursor's line stays in view.
    const std::int32_t lastRow = g_editor.view.visibleRows;
    PlaceCursor(lastRow, 0);
    // The hidden bar has no item to click, so the frame gets the command that a menu choice made
    // without the pointer would send.
    WinSendMsg(g_editor.windows.frame, WM_COMMAND, MPFROMSHORT(3405), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    Settle();
    EXPECT_TRUE(g_editor.flags.menuBarShown);
    EXPECT_EQ(EditHeight(), shownHeight);
    EXPECT_EQ(HeldText(menu_, 3405), cp932::FromUtf8("メニューバー消去"));
    EXPECT_LT(g_editor.view.cursorRow, g_editor.view.visibleRows);
    EXPECT_GT(g_editor.view.topLine, 0);
    // The cursor row counts from the window's top, so top line plus row gives the line in the
    // text. If the text moves up by 2, the row falls by 2 and the sum stays.
    EXPECT_EQ(g_editor.view.topLine + g_editor.view.cursorRow, lastRow) << "the same line";
}

// The toolbar's switch: the item offers the other state, the row takes its
// height from the text, and the cursor's line stays in view.
TEST_F(MainMenu, TheToolbarSwitchKeepsTheCursorRowInView)
{
    const LONG withoutToolbar = EditHeight();
    // Rows count from 0. With 20 rows the cursor goes to row 19; if the toolbar then takes two of
    // them, row 19 is out of view unless the text moves up by at least 2.
    const std::int32_t lastRow = g_editor.view.visibleRows - 1;
    PlaceCursor(lastRow, 0);
    Choose(3420);
    ASSERT_TRUE(g_editor.flags.toolbarShown);
    EXPECT_EQ(HeldText(menu_, 3420), cp932::FromUtf8("消去"));
    SWP toolbar{};
    ASSERT_TRUE(WinQueryWindowPos(g_editor.windows.toolbarMenu, &toolbar));
    EXPECT_GT(toolbar.cy, 0);
    EXPECT_EQ(EditHeight(), withoutToolbar - toolbar.cy);
    EXPECT_LT(g_editor.view.cursorRow, g_editor.view.visibleRows);
    EXPECT_GT(g_editor.view.topLine, 0) << "the text moved up";
    EXPECT_EQ(g_editor.view.topLine + g_editor.view.cursorRow, lastRow) << "the same line";

    Choose(3420);
    EXPECT_FALSE(g_editor.flags.toolbarShown);
    EXPECT_EQ(HeldText(menu_, 3420), cp932::FromUtf8("表示"));
    EXPECT_EQ(EditHeight(), withoutToolbar);
}

}  // namespace

namespace {

TEST_F(MainMenu, AFailedSaveBeforeNewOrOpenKeepsTheText)
{
    const std::string other = WriteFile("other.txt", "other\r\n");
    for (USHORT item : {USHORT{2402}, USHORT{2403}}) {
        ModifyFirstLine();
        // With 0 the very first write fails, so the save that the Yes answer starts cannot
        // succeed. Passing -1 after the choice lets writes through again for the next round.
        testhooks::FailFileWritesAfter(0);
        testhooks::QueueMessageBoxAnswer(MBID_YES);
        testhooks::QueueFileDialogAnswer({DID_OK, other});
        Choose(item);
        testhooks::FailFileWritesAfter(-1);
        EXPECT_EQ(g_editor.text.lines->count.load(), 100) << item;
        EXPECT_NE(g_editor.paths.currentFileName, other) << item;
    }
}

TEST_F(MainMenu, ThePopupsOfferTheSwitchesAndCancelTheMark)
{
    Choose(3405);
    ASSERT_FALSE(g_editor.flags.menuBarShown);
    ShowMainMenuPopup();
    // Kept in a local because the handle is needed once more after the choice, to check that the
    // popup window is gone. The block popup below is a different menu, so its handle is read anew.
    const HWND popup = g_editor.editWindow.popupMenu;
    ASSERT_TRUE(testhooks::MenuIsShowing(popup, 2400));
    EXPECT_EQ(HeldText(popup, 3405), cp932::FromUtf8("メニューバー表示"));
    EXPECT_EQ(HeldText(popup, 3420), cp932::FromUtf8("表示"));
    ASSERT_TRUE(testhooks::ClickMenuItem(popup, 3405));
    Settle();
    EXPECT_TRUE(g_editor.flags.menuBarShown) << "the frame heard the popup's choice";
    EXPECT_FALSE(WinIsWindow(g_editor.windows.hab, popup));

    PlaceCursor(2, 0);
    StartMark();
    ASSERT_TRUE(g_editor.flags.markActive);
    ShowBlockMenuPopup();
    ASSERT_TRUE(testhooks::MenuIsShowing(g_editor.editWindow.popupMenu, 2450));
    // Item 2501 drops the mark that StartMark set at the cursor.
    ASSERT_TRUE(testhooks::ClickMenuItem(g_editor.editWindow.popupMenu, 2501));
    Settle();
    EXPECT_FALSE(g_editor.flags.markActive);
}

}  // namespace
