// STARTSESSION through the running editor, with the spawn recorder: the
// record's texts whole, the [prompt] part asked for with OK and Cancel, the
// working directory for the child alone, DOS settings, desktop objects.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app/dialog_probe.h"
#include "../app/running_editor.h"
#include "launcher/tqelib.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/dos.h"
#include "platform/programs.h"
#include "platform/testing/test_hooks_programs.h"
#include "resources/dialog_ids.h"

namespace {

using Args = std::vector<std::string>;

class SessionStart : public RunningEditor {
protected:
    void SetUp() override
    {
        // The base class goes first, because the editor is started and the probe created on top of
        // it. A failed ASSERT here makes gtest skip the test body.
        RunningEditor::SetUp();
        ASSERT_TRUE(Start((scratch_ / "tqe").string()));
        ASSERT_TRUE(probe_.Create(g_editor.windows.hab));
        savedPath_ = getenv("PATH") ? getenv("PATH") : "";
        // With only the scratch directory on the PATH, a bare name such as "tool" finds the stub
        // made by Program() and never a program installed on the machine. The old value is kept
        // for TearDown, as the environment outlives the test.
        setenv("PATH", scratch_.c_str(), 1);
        testhooks::RecordSpawns(true);
    }
    void TearDown() override
    {
        testhooks::RecordSpawns(false);
        setenv("PATH", savedPath_.c_str(), 1);
        RunningEditor::TearDown();
    }

    // Makes an executable stub that does nothing, so that a search of the PATH finds it. The full
    // path returned is what the tests expect as the first argument of the recorded call.
    std::string Program(const std::string& name)
    {
        const std::string path = (scratch_ / name).string();
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), 0755);
        return path;
    }

    // Answers the parameters dialog: types `added` and presses OK, or
    // presses Cancel when `added` is null.  Reports what the dialog showed.
    void AnswerPrompt(const char* added, std::string* prompt = nullptr, std::string* current = nullptr)
    {
        // Has to be set up before STARTSESSION, which does not return until its dialog is
        // answered. The lambda runs after this method has returned, so it copies the pointers, and
        // the strings behind them must live until STARTSESSION is done.
        probe_.WhileOpen(kParametersDialogId, [=](HWND dialog) {
            ASSERT_NE(dialog, NULLHANDLE);
            char text[256] = {};
            WinQueryDlgItemText(dialog, kParameterPromptId, sizeof text, text);
            if (prompt) {
                *prompt = text;
            }
            WinQueryDlgItemText(dialog, kCurrentParametersId, sizeof text, text);
            if (current) {
                *current = text;
            }
            if (added) {
                // The text must be in the field before the click, because the click closes the
                // dialog.
                WinSetDlgItemText(dialog, kAddedParametersId, added);
            }
            WinSendDlgItemMsg(dialog, added ? DID_OK : DID_CANCEL, BM_CLICK, 0, 0);
        });
    }

    // The editor's texts are in code page 932, while file names on the host are UTF-8. Paths have
    // to be converted before they can be compared.
    static std::string Host(const std::string& cp932Text)
    {
        std::string host;
        cp932::ToUtf8Exact(cp932Text, &host);
        return host;
    }

    DialogProbe probe_;
    std::string savedPath_;
};

TEST_F(SessionStart, PromptPartIsAskedForAndJoined)
{
    const std::string tool = Program("tool");
    // The record holds plain char pointers, so these strings must be writable and outlive the
    // call.
    std::string title = "Tool", program = "tool", parameters = "-f [Input file] -x";
    ExternalFunction f;
    f.sessionType = kSessionWindowProgram;
    f.title = title.data();
    f.program = program.data();
    f.parameters = parameters.data();
    std::string prompt, current;
    // The text in brackets becomes the prompt, and the dialog shows the rest with "[...]" in its
    // place. The typed "a.txt" then replaces the bracket, so "-f [Input file] -x" is split into
    // -f, a.txt and -x.
    AnswerPrompt("a.txt", &prompt, &current);
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), NO_ERROR);
    EXPECT_EQ(prompt, "Input file");
    EXPECT_EQ(current, "-f [...]  -x");
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, (Args{tool, "-f", "a.txt", "-x"}));
    EXPECT_EQ(parameters, "-f [Input file] -x");  // the record is only read
}

TEST_F(SessionStart, CancelInThePromptStartsNothing)
{
    // The program does exist, so an empty list of spawns can only come from the Cancel.
    Program("tool");
    std::string program = "tool", parameters = "[Which file]";
    ExternalFunction f;
    f.sessionType = kSessionWindowProgram;
    f.program = program.data();
    f.parameters = parameters.data();
    AnswerPrompt(nullptr);
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), 1u);
    EXPECT_TRUE(testhooks::SpawnCalls().empty());
}

TEST_F(SessionStart, ParametersWithoutAClosingBracketOrAsWrittenNeedNoDialog)
{
    const std::string tool = Program("tool");
    struct Case {
        const char* parameters;
        USHORT options;
        Args expected;
    };
    // The first two have no "]" after a "[", so nothing is asked for and the brackets go through
    // as text. The third has a complete pair, but kStartAsWritten turns the prompt off. Its quotes
    // still count: they group the path into one argument and are dropped.
    const Case cases[] = {
        {"[no close", 0, {tool, "[no", "close"}},
        {"] before [", 0, {tool, "]", "before", "["}},
        {"\"/src/[x].c\" 11:4", kStartAsWritten, {tool, "/src/[x].c", "11:4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Recording starts afresh for each case. If the calls of earlier cases stayed in the list,
        // the count of one below would fail from the second case on.
        testhooks::RecordSpawns(true);
        std::string program = "tool", parameters = c.parameters;
        ExternalFunction f;
        f.sessionType = kSessionWindowProgram;
        f.startOptions = c.options;
        f.program = program.data();
        f.parameters = parameters.data();
        EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), NO_ERROR);
        const auto calls = testhooks::SpawnCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].argv, c.expected);
    }
}

TEST_F(SessionStart, LongTextsAndJapanesePathsAreHeldWhole)
{
    // The space tests that the directory is not split. In the file name below, the second byte of
    // 表 in code page 932 is 0x5C, the code of the backslash, so code that goes byte by byte would
    // take it for an escape or a separator.
    const std::string dir = (scratch_ / "作業 フォルダ").string();
    std::filesystem::create_directory(dir);
    const std::string tool = Program("tool");
    std::string program = cp932::FromUtf8(tool);
    std::string directory = cp932::FromUtf8(dir);
    const std::string longName = std::string(120, 'n') + ".c";
    // Three arguments are expected from this: the quoted path with its space, a name of 122
    // characters that must not be cut, and a quoted text with semicolons. If a shell read the last
    // one, its "touch x" would run as a command.
    std::string parameters = PlatformQuoteArgument(cp932::FromUtf8(dir + "/表示.c")) + " " + longName +
                             " \"a;touch x;.h\"";
    ExternalFunction f;
    f.sessionType = kSessionWindowProgram;
    f.program = program.data();
    f.workingDirectory = directory.data();
    f.parameters = parameters.data();
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), NO_ERROR);
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The record went in as code page 932, but the child's arguments and directory are expected in
    // UTF-8.
    EXPECT_EQ(calls[0].argv, (Args{tool, dir + "/表示.c", longName, "a;touch x;.h"}));
    EXPECT_EQ(calls[0].workingDirectory, dir);
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "x"));
    // The editor's own directory did not move.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Host(g_editor.paths.startDirectory)));
}

// Three ways of having no program: no record at all, a record with a null program, and one whose
// program is an empty string. All answer 1, the same as Cancel in the prompt.
TEST_F(SessionStart, NothingToStartAnswersOne)
{
    std::string empty;
    ExternalFunction blank;
    ExternalFunction emptyTexts;
    emptyTexts.program = empty.data();
    emptyTexts.parameters = empty.data();
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, nullptr), 1u);
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &blank), 1u);
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &emptyTexts), 1u);
    EXPECT_TRUE(testhooks::SpawnCalls().empty());
}

TEST_F(SessionStart, DosWindowGetsItsSettingsAsEnvironmentStrings)
{
    Program("dosbox");
    // Each line of the settings becomes one string. The newline at the end must not add an empty
    // one.
    std::string program = "/dos/GAME.EXE", settings = "IDLE_SECONDS=5\nIDLE_SENSITIVITY=100\n";
    ExternalFunction f;
    // The DOS/V flag is combined with the session type. It is expected to be gone from the
    // recorded type and to come back as the first environment string, ahead of the record's own
    // settings.
    f.sessionType = kSessionDosWindow | kSessionDosV;
    f.program = program.data();
    f.dosSettings = settings.data();
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), NO_ERROR);
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sessionType, kSessionDosWindow);
    EXPECT_EQ(calls[0].environment, (Args{"*DOS_MODE=DOS/V", "IDLE_SECONDS=5", "IDLE_SENSITIVITY=100"}));
}

TEST_F(SessionStart, PositionIsPassedOnlyWithItsFlag)
{
    Program("tool");
    Program("xterm");
    // x and y are set in both rounds, so the flag alone decides whether "+10+20" is among the
    // arguments.
    for (const USHORT control : {USHORT{0}, kExternalUsePosition}) {
        testhooks::RecordSpawns(true);
        std::string program = "tool";
        ExternalFunction f;
        f.sessionType = kSessionWindowed;
        f.control = control;
        f.x = 10;
        f.y = 20;
        f.program = program.data();
        EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), NO_ERROR);
        const auto calls = testhooks::SpawnCalls();
        ASSERT_EQ(calls.size(), 1u);
        const bool hasGeometry =
            std::find(calls[0].argv.begin(), calls[0].argv.end(), "+10+20") != calls[0].argv.end();
        EXPECT_EQ(hasGeometry, control != 0);
    }
}

// The object is the scratch directory, which is not a program. It is therefore expected as the
// argument of xdg-open, found through the PATH like the other stubs.
TEST_F(SessionStart, DesktopObjectOpensWithItsApplication)
{
    const std::string opener = Program("xdg-open");
    std::string program = cp932::FromUtf8(scratch_.string());
    ExternalFunction f;
    f.sessionType = kSessionDesktopObject;
    f.program = program.data();
    EXPECT_EQ(STARTSESSION(g_editor.windows.hab, &f), 0u);
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, (Args{opener, scratch_.string()}));
}

}  // namespace
