// The pipe shell in the running editor with the real command processor
// (tqe-cmd): output enters the text at the cursor in order and as CP932,
// long lines break at character boundaries, EXIT ends the processor,
// closing while output flows ends at once, one edit retrieve takes a run
// back, and the command history keeps what was typed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "commands/command_id.h"
#include "commands/command_registry.h"
#include "core/dialog_support.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/dos.h"
#include "resources/dialog_ids.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "tools/command_history.h"
#include "tools/pipe_shell.h"

namespace {

using Lines = std::vector<std::string>;

// Literals in this source are UTF-8 while the text holds CP932, so whatever is compared with a
// line or typed into the shell must be converted first.
std::string Sjis(const char* utf8) { return cp932::FromUtf8(utf8); }

// Each test starts on a two-line file with the cursor at the start of "last", so shell output
// lands between "first" and "last" and both neighbours show whether it stayed in its place.
class PipeShell : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        ASSERT_TRUE(StartOnFile("a.txt", "first\r\nlast\r\n"));
        // The probe needs the anchor block handle, which the editor supplies, so it is created
        // after the start.
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
        PlaceCursor(1, 0);
        // Links are resolved because this path is compared literally with the prompt and with the
        // output of pwd.
        scratchCp932_ = cp932::FromUtf8(std::filesystem::canonical(scratch_).string());
    }

    // Runs the dialog as command 216 does; `whileOpen` works in it and then
    // it closes as Esc closes it.
    void RunShell(std::function<void(HWND)> whileOpen)
    {
        // The probe is armed before the command runs. It takes whileOpen by value, so the work
        // does not depend on the parameter's lifetime.
        probe_.WhileOpen(kPipeShellDialogId, [this, whileOpen](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            whileOpen(dialog);
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        });
        RunCommand(cmd::kPipeShell);
        Settle();
    }

    // The text is placed in the entry field and then the combination box's Enter notification is
    // sent, in that order, because the notification carries no text.
    static void Type(HWND dialog, const std::string& line)
    {
        WinSetDlgItemText(dialog, kPipeShellBoxId, line.c_str());
        WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(kPipeShellBoxId, CBN_ENTER), 0);
    }

    // Runs the queue a message at a time until `done` holds (10 s at
    // most): output that never ends keeps the queue from ever emptying.
    static void Until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        QMSG qmsg{};
        // The condition is tested before each message, so dispatching stops as soon as it holds. A
        // timeout is not reported, so callers have to check the result themselves afterwards.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (WinPeekMsg(g_editor.windows.hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
                WinDispatchMsg(g_editor.windows.hab, &qmsg);
            } else {
                // An empty queue means waiting for the shell, and the short sleep keeps the loop
                // from using a whole processor meanwhile.
                DosSleep(1);
            }
        }
    }

    static std::int32_t LineCount() { return g_editor.text.lines->count.load(); }

    static Lines AllLines()
    {
        Lines lines;
        for (std::int32_t i = 0; i < LineCount(); ++i) {
            lines.push_back(EntryText(i));
        }
        return lines;
    }

    // Only a whole line counts as a match. A command's echo begins with the prompt, so waiting for
    // "end" is not satisfied by the echoed "echo end".
    static bool TextHolds(const std::string& line)
    {
        for (std::int32_t i = 0; i < LineCount(); ++i) {
            if (EntryText(i) == line) {
                return true;
            }
        }
        return false;
    }

    DialogProbe probe_;
    std::string scratchCp932_;
};

TEST_F(PipeShell, CommandOutputEntersInOrderAsCp932)
{
    // The first prompt shows the directory the test process runs in. After cd the prompt shows the
    // scratch directory, so two prefixes are needed.
    const std::string start = cp932::FromUtf8(std::filesystem::current_path().string()) + ">";
    const std::string here = scratchCp932_ + ">";
    const std::string print = Sjis("printf '日本語\\nｶﾅ\\n'");
    RunShell([&](HWND dialog) {
        Type(dialog, "cd " + scratchCp932_);
        Type(dialog, "pwd");
        Type(dialog, print);
        // The wait is for the last line printed, since closing earlier could cut the output short.
        Until([&] { return TextHolds(Sjis("ｶﾅ")); });
    });
    // The last prompt carries the EXIT that closing the dialog adds, and an empty line separates
    // it from the old text.
    EXPECT_EQ(AllLines(), (Lines{"first", start + "cd " + scratchCp932_, here + "pwd", scratchCp932_,
                                 here + print, Sjis("日本語"), Sjis("ｶﾅ"), here + "EXIT", "", "last"}));
}

TEST_F(PipeShell, OutputBytesEnterAsTheReaderHandsThem)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;  // the lines from the cursor line on, the line buffer last
    };
    // The third input ends in 0x96, a CP932 lead byte without its trail byte. It must stay in the
    // line as it is, ready for the next read.
    const Case cases[] = {
        {"tab is four blanks, CR ends the line", "a\tb\r\n", {"a    b", ""}},
        {"LF alone starts no line", "x\ny\r", {"xy", ""}},
        {"a character split between reads", std::string("\x93\xfa") + "\x96", {std::string("\x93\xfa\x96")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCursor(0, 0);
        const std::int32_t before = LineCount();
        // A fresh line at the top is checked out for each case, so the output starts on an empty
        // line and does not mix with the file's text.
        LineIndexInsert(g_editor.text.lines, 0);
        CheckOutLine(0);
        EnterShellOutput(c.bytes);
        // The last piece of output has no line end after it, so it is committed before the lines
        // are read back.
        CommitLine();
        Lines got;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            got.push_back(EntryText(static_cast<std::int32_t>(i)));
        }
        EXPECT_EQ(got, c.lines);
        // The inserted line is one of the expected ones: "a\tb\r\n" fills it and starts one more,
        // which makes two lines above the old count.
        EXPECT_EQ(LineCount(), before + static_cast<std::int32_t>(c.lines.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Index 0 is deleted each time because the following line moves up into its place.
            LineIndexDelete(g_editor.text.lines, 0);
        }
        CheckOutLine(0);
    }
}

TEST_F(PipeShell, LongOutputLineBreaksAtCharacterBoundaries)
{
    // "a" and 500 double-byte characters: 1,001 bytes on one output line.
    const std::string command = Sjis("printf a; i=0; while [ $i -lt 500 ]; do printf 'あ'; i=$((i+1)); done; echo; echo end");
    RunShell([&](HWND dialog) {
        Type(dialog, command);
        Until([] { return TextHolds("end"); });
    });
    const Lines lines = AllLines();
    std::size_t at = 0;
    // The echoed command is found by its ending, as the prompt in front of it varies.
    while (at < lines.size() && !lines[at].ends_with(command)) {
        ++at;
    }
    ASSERT_LT(at, lines.size());
    std::string joined;
    const std::string character = Sjis("あ");
    for (std::size_t i = at + 1; i < lines.size() && lines[i] != "end"; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(lines[i].size(), 255u);
        // Every piece holds whole characters only.
        const std::string body = i == at + 1 ? lines[i].substr(1) : lines[i];
        // The first piece has had its single-byte "a" removed, so every piece must be an even
        // number of bytes, made of pairs.
        EXPECT_EQ(body.size() % 2, 0u);
        for (std::size_t k = 0; k + 1 < body.size(); k += 2) {
            ASSERT_EQ(body.substr(k, 2), character);
        }
        joined += lines[i];
    }
    std::string expected = "a";
    for (int i = 0; i < 500; ++i) {
        expected += character;
    }
    // Joining the pieces shows that the breaks neither lose nor add bytes: 1 + 500 * 2 = 1001.
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(lines[at + 1].size(), 255u);  // "a" and 127 characters
    EXPECT_EQ(lines[at + 2].size(), 254u);  // a character never straddles the break
}

TEST_F(PipeShell, ExitTypedEndsTheProcessor)
{
    bool ended = false;
    RunShell([&](HWND dialog) {
        Type(dialog, "exit");
        Until([] { return ShellOutputEnded(); });
        // The state is saved while the dialog is still open. Closing it also ends the processor,
        // so a check made only afterwards could not credit the typed exit.
        ended = ShellOutputEnded();
    });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(ShellRunning());
}

TEST_F(PipeShell, ClosingWhileOutputFlowsEndsAtOnceAndEntersNothingMore)
{
    const auto started = std::chrono::steady_clock::now();
    RunShell([&](HWND dialog) {
        Type(dialog, "yes");
        // More than 50 lines ensure that output is really flowing when the dialog closes, as yes
        // never stops by itself.
        Until([] { return LineCount() > 50; });
    });
    // The limit of 8 seconds lies below the 10 seconds of Until, so a wait that timed out fails
    // here too.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_FALSE(ShellRunning());
    const std::int32_t count = LineCount();
    // The pause and the settling give late output a chance to arrive before the count is compared
    // again.
    DosSleep(50);
    Settle();
    EXPECT_EQ(LineCount(), count);
    EXPECT_EQ(EntryText(count - 1), "last");
}

TEST_F(PipeShell, OneEditRetrieveTakesTheWholeRunBack)
{
    RunShell([&](HWND dialog) {
        Type(dialog, "echo one; echo two");
        Until([] { return TextHolds("two"); });
    });
    // This guards against an empty success: without entered output the text would equal the
    // expected two lines even if nothing was taken back.
    ASSERT_GT(LineCount(), 5);
    RunCommand(cmd::kEditRetrieve);
    Settle();
    EXPECT_EQ(AllLines(), (Lines{"first", "last"}));
}

TEST_F(PipeShell, HistoryKeepsCommandsNewestFirstWithoutRepeats)
{
    RunShell([&](HWND dialog) {
        // The second "A" repeats the newest entry and is dropped. The third follows "B" and is
        // kept, and the empty line leaves no entry, so newest first gives A, B, A.
        for (const char* line : {"A", "A", "B", "A", ""}) {
            Type(dialog, line);
        }
    });
    Lines shown;
    RunShell([&](HWND dialog) { shown = ListItemTexts(dialog, kPipeShellBoxId); });
    EXPECT_EQ(shown, (Lines{"A", "B", "A"}));
}

}  // namespace
