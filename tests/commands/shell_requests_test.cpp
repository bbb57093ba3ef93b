// The registry's own commands that ask windows for their work: dialog
// requests and menu commands reach the frame (posted or sent as each
// needs), the menu bar drops a menu down, the pipe shell's dialog runs
// inside one undo group, the input-method switches take effect, and the
// line-number column and the two diagnostic boxes show what they should.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "commands/shell_commands.h"
#include "editing/line_edits.h"
#include "editor_with_keys.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_input.h"
#include "store/memory_pool.h"

namespace {

// What the frame is asked, with what the pipe-shell dialog would find.
// The pipe shell's request writes two lines, as its output would.
struct FrameWatch {
    // The two ids bound the range of dialog requests that Proc swallows, both ends included. The
    // dialog ids the tests expect, 2310, 2313, 2317 and 2319, all fall inside it.
    static constexpr USHORT kPipeShellDialog = 2310;
    static constexpr USHORT kLastDialog = 2319;
    // Holds the id together with whether the line was already committed when the request arrived,
    // which can no longer be told once the command has ended.
    struct Command {
        USHORT id;
        bool lineCommitted;
    };
    // A window procedure is a plain function without an object, so what it needs and notes is
    // static. It outlives a single test, and SetUp therefore resets it.
    static inline PFNWP previous = nullptr;
    static inline std::vector<Command> commands;
    static inline int layouts = 0;

    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_COMMAND) {
            // The dirty flag is read before the two StoreLine calls below, so it shows the state
            // the pipe-shell dialog would have found.
            commands.push_back({SHORT1FROMMP(mp1), g_editor.text.buffer->dirty == 0});
            const USHORT id = SHORT1FROMMP(mp1);
            if (id == kPipeShellDialog) {
                StoreLine(3, "output 1");
                StoreLine(4, "output 2");
            }
            // Ids outside the range go on to the frame's own procedure and take real effect, such
            // as 2108, which switches the inline conversion.
            if (id >= kPipeShellDialog && id <= kLastDialog) {
                return 0;  // seen, not run: a dialog would wait for the user
            }
        } else if (msg == WM_UPDATEFRAME) {
            // The message is counted and still passed on, so the frame does its layout and the
            // tests can measure the result.
            ++layouts;
        }
        return previous(hwnd, msg, mp1, mp2);
    }

    static std::vector<USHORT> Ids()
    {
        std::vector<USHORT> ids;
        for (const Command& command : commands) {
            ids.push_back(command.id);
        }
        return ids;
    }
};

// A menu bar that notes which item it is asked to drop down.
struct MenuBarWatch {
    static inline std::vector<MPARAM> selected;
    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == MM_SELECTITEM) {
            selected.push_back(mp1);
            // The request ends here, so no menu opens and waits for the user.
            return 1;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
};

class ShellRequests : public EditorWithKeys {
protected:
    void SetUp() override
    {
        EditorWithKeys::SetUp();
        // The frame window exists only after the base set-up, and the procedure returned here is
        // the one Proc passes messages on to.
        FrameWatch::previous = WinSubclassWindow(g_editor.windows.frame, FrameWatch::Proc);
        FrameWatch::commands.clear();
        FrameWatch::layouts = 0;
    }

    static const testhooks::MessageBoxCall& LastBox()
    {
        // The empty call is static because a reference to it is returned. When no box was shown, a
        // test then fails on an empty text instead of calling back() on an empty list.
        static const testhooks::MessageBoxCall none{};
        const auto& calls = testhooks::MessageBoxCalls();
        return calls.empty() ? none : calls.back();
    }
};

TEST_F(ShellRequests, DialogRequestsArePostedMenuCommandsSent)
{
    const struct {
        CommandId command;
        USHORT frameCommand;
        bool posted;
    } cases[] = {
        {cmd::kKanaKanjiSettings, 2317, true}, {cmd::kUndoDialog, 2313, true},
        {cmd::kFunctionList, 2319, true},      {cmd::kShowToolbar, 3420, false},
        {cmd::kShowMenuBar, 3405, false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the exact comparisons below see one command's requests only.
        FrameWatch::commands.clear();
        ASSERT_TRUE(RunCommand(c.command));
        // Before the queue is worked off, a posted request is not yet noted, while a sent one has
        // already reached the frame. This is what tells the two apart.
        EXPECT_EQ(FrameWatch::Ids(), c.posted ? std::vector<USHORT>{} : std::vector<USHORT>{c.frameCommand})
            << c.command;
        Settle();
        // Now both kinds must have arrived exactly once, so a command that both sends and posts
        // would fail here.
        EXPECT_EQ(FrameWatch::Ids(), std::vector<USHORT>{c.frameCommand}) << c.command;
    }
}

TEST_F(ShellRequests, ThePipeShellRunsInsideOneUndoGroupAfterTheLineIsCommitted)
{
    // This leaves the line uncommitted, so the command has something to commit before the shell
    // runs.
    TypeIntoCurrentLine("typed");
    ASSERT_TRUE(RunCommand(cmd::kPipeShell));
    ASSERT_EQ(FrameWatch::Ids(), std::vector<USHORT>{2310}) << "sent, so it has run when the command ends";
    EXPECT_TRUE(FrameWatch::commands[0].lineCommitted);
    EXPECT_EQ(TextLines()[0], "typed");
    ASSERT_EQ(TextLines()[4], "output 2");
    // One retrieve takes back all the output and only that.
    ASSERT_TRUE(RunCommand(cmd::kEditRetrieve));
    const std::vector<std::string> lines = TextLines();
    EXPECT_EQ(lines[0], "typed");
    EXPECT_EQ(lines[3], kLines[3]);
    EXPECT_EQ(lines[4], kLines[4]);
}

TEST_F(ShellRequests, TheMenuCommandsDropTheirMenuDown)
{
    // The frame's menu bar, watched instead of dropping its menus down.
    ASSERT_NE(WinSubclassWindow(WinWindowFromID(g_editor.windows.frame, FID_MENU), MenuBarWatch::Proc),
              nullptr);
    for (CommandId command : {cmd::kFileMenu, cmd::kEditMenu, cmd::kOptionsMenu, cmd::kHelpMenu}) {
        ASSERT_TRUE(RunCommand(command));
    }
    // Checked before Settle: had the commands sent their requests, the watch would have noted them
    // by now.
    EXPECT_TRUE(MenuBarWatch::selected.empty()) << "posted";
    Settle();
    // The vector compares the order as well: the menus come up in the order their commands ran.
    EXPECT_EQ(MenuBarWatch::selected, (std::vector<MPARAM>{MPFROM2SHORT(2401, FALSE), MPFROM2SHORT(2500, FALSE),
                                                             MPFROM2SHORT(3000, FALSE), MPFROM2SHORT(9000, FALSE)}));
}

TEST_F(ShellRequests, InlineConversionFlipsThePositionSwitchAndTheConversion)
{
    ASSERT_FALSE(g_editor.flags.convertAtCursor);
    ASSERT_FALSE(g_editor.flags.inlineConversion);
    ASSERT_TRUE(RunCommand(cmd::kInlineConversion));
    // The position switch flips inside the command itself. The conversion flag is checked only
    // after Settle, when request 2108 has reached the frame.
    EXPECT_TRUE(g_editor.flags.convertAtCursor);
    Settle();
    EXPECT_EQ(FrameWatch::Ids(), std::vector<USHORT>{2108});
    EXPECT_TRUE(g_editor.flags.inlineConversion);
    ASSERT_TRUE(RunCommand(cmd::kInlineConversion));
    Settle();
    EXPECT_FALSE(g_editor.flags.convertAtCursor);
    EXPECT_FALSE(g_editor.flags.inlineConversion);
}

TEST_F(ShellRequests, TheKanaKanjiSwitchTurnsTheInputMethodOnAndOffAndDropsTypeAhead)
{
    EXPECT_FALSE(g_kanaKanji.inputMethodOn);
    EXPECT_EQ(g_kanaKanji.modeSetting, 44u);
    EXPECT_EQ(g_kanaKanji.statusSetting, 5u);
    const CharMsg typedAhead = keys::Character('q');
    // The key is only queued, and no Settle follows before the switch, so 'q' is still waiting
    // when the command runs.
    WinPostMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(typedAhead), CharMsgMp2(typedAhead));

    ASSERT_TRUE(RunCommand(cmd::kKanaKanjiSwitch));
    EXPECT_TRUE(g_kanaKanji.inputMethodOn);
    // Text delivered after the switch must get through, which shows that only the earlier input
    // was dropped.
    testhooks::InjectCommit(g_editor.windows.edit, "x");
    Settle();
    const LineBuffer& buffer = *g_editor.text.buffer;
    const std::string typed(buffer.data, buffer.length);
    EXPECT_EQ(typed.find('q'), std::string::npos) << "the key typed ahead was dropped";
    EXPECT_NE(typed.find('x'), std::string::npos) << "the input method's text arrives";

    ASSERT_TRUE(RunCommand(cmd::kKanaKanjiSwitch));
    EXPECT_FALSE(g_kanaKanji.inputMethodOn);
    testhooks::InjectCommit(g_editor.windows.edit, "y");
    Settle();
    // The buffer reference still refers to the current line, so this reads its present bytes and
    // length, not the copy made above.
    EXPECT_EQ(std::string(buffer.data, buffer.length).find('y'), std::string::npos)
        << "nothing comes from a switched-off input method";
}

TEST_F(ShellRequests, TheLineNumberColumnComesAndGoes)
{
    SWP before{};
    // The client's place before the toggle is the base for both later comparisons, so the test
    // does not depend on where the frame puts it.
    WinQueryWindowPos(g_editor.windows.client, &before);
    ASSERT_TRUE(RunCommand(cmd::kLineNumbersToggle));
    EXPECT_TRUE(g_editor.flags.showLineNumbers);
    // Five character cells and one more pixel: with cells 8 pixels wide the column would take 41.
    EXPECT_EQ(g_editor.view.lineNumberWidth, 5 * kW + 1);
    EXPECT_EQ(FrameWatch::layouts, 1);
    SWP shown{};
    WinQueryWindowPos(g_editor.windows.client, &shown);
    EXPECT_EQ(shown.x, before.x + 5 * kW + 1) << "the text moves right of the column";

    ASSERT_TRUE(RunCommand(cmd::kLineNumbersToggle));
    EXPECT_FALSE(g_editor.flags.showLineNumbers);
    // The count runs on from the first toggle, so 2 means that each toggle caused exactly one
    // layout.
    EXPECT_EQ(FrameWatch::layouts, 2);
    SWP hidden{};
    WinQueryWindowPos(g_editor.windows.client, &hidden);
    EXPECT_EQ(hidden.x, before.x);
}

TEST_F(ShellRequests, LineInfoTellsTheLinesTheLineLengthAndTheCursor)
{
    PlaceCursor(2, 5);
    ASSERT_TRUE(RunCommand(cmd::kLineInfo));
    EXPECT_EQ(LastBox().text, "Line 8 Length=15 X=5 Y=2");
    EXPECT_EQ(LastBox().title, "Snap Shot!!");
}

TEST_F(ShellRequests, MemReportCountsThePoolsObjects)
{
    int used = 0;
    int free = 0;
    ASSERT_TRUE(RunCommand(cmd::kMemReport));
    // sscanf returns how many numbers it read, so 2 confirms the wording as well as both values.
    ASSERT_EQ(std::sscanf(LastBox().text.c_str(), "Used Page=%d Free %d", &used, &free), 2) << LastBox().text;
    EXPECT_GE(used, 1);
    // Used and free together must always give the fixed number of slots, whatever start-up has
    // taken.
    EXPECT_EQ(used + free, MemoryPool::kSlotCount);

    // More than one object holds: the pool takes another.
    ASSERT_NE(PoolAlloc(3u * 65535u), nullptr);
    ASSERT_TRUE(RunCommand(cmd::kMemReport));
    int usedAfter = 0;
    ASSERT_EQ(std::sscanf(LastBox().text.c_str(), "Used Page=%d Free %d", &usedAfter, &free), 2);
    // A single large request takes exactly one more slot, and the sum below shows that it came
    // from the free ones.
    EXPECT_EQ(usedAfter, used + 1);
    EXPECT_EQ(usedAfter + free, MemoryPool::kSlotCount);
}

TEST_F(ShellRequests, TheReservedCommandsDoNothing)
{
    PlaceCursor(3, 4);
    for (CommandId command : {cmd::kExtend1, cmd::kExtend2}) {
        ASSERT_TRUE(RunCommand(command));
    }
    Settle();
    // Settle has run, so a posted request would show up here just as a sent one would.
    EXPECT_TRUE(FrameWatch::commands.empty());
    EXPECT_EQ(CursorBytePosition(), 4);
    EXPECT_EQ(TextLines(), kLines);
}

}  // namespace
