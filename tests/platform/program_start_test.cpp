// Starting programs through the layer, watched by the spawn recorder: the
// argument vector made without a shell, program resolution, the working
// directory set for the child alone, the DOS settings as environment
// strings, and what kind of program a file is.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/platform_main.h"
#include "platform/programs.h"
#include "platform/testing/test_hooks_programs.h"

namespace {

using Args = std::vector<std::string>;

TEST(ArgumentSplitting, FollowsTheOldRuntimeRules)
{
    struct Case {
        const char* text;
        Args expected;
    };
    // Blank input gives no arguments at all, while an empty pair of quotes gives one empty
    // argument. The two must stay distinct, or a caller could not pass an empty string.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\b\\c", {"a\\b\\c"}},                  // backslashes without a quote are literal
        {"a\\\\\"b c\"", {"a\\b c"}},              // 2n + quote: n backslashes, grouping
        {"a\\\"b", {"a\"b"}},                      // 2n+1 + quote: a literal quote
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"end\\\\\"", {"end\\"}},
        {"a;touch x;.h", {"a;touch", "x;.h"}},      // no shell: ';' is an ordinary byte
        {"$(id) `id` *", {"$(id)", "`id`", "*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Whole vectors are compared, so a wrong count fails as well as a wrong text.
        EXPECT_EQ(PlatformSplitArguments(c.text), c.expected);
    }
}

// Quoting and splitting are tested as inverses: whatever the quoting writes, the splitter must
// give back byte for byte. The exact quoted form is left open, so it may change as long as the
// round trip holds.
TEST(ArgumentSplitting, QuotedArgumentsComeBackWhole)
{
    // In CP932 the second byte of 表 is 0x5C, the same value as a backslash, and the space inside
    // the folder name forces grouping. Together they check that a double-byte character survives
    // the backslash rules.
    const std::string japanese = cp932::FromUtf8("/tmp/日本 語/表.c");
    // The list deduces one element type, const char*, which is why the CP932 string goes in
    // through c_str(); the loop variable then makes a std::string of each.
    for (const std::string argument : {"plain", "two words", "", "say \"hi\"", "dir\\", "dir with\\",
                                       "a\\\\\"b", japanese.c_str()}) {
        SCOPED_TRACE(argument);
        const std::string quoted = PlatformQuoteArgument(argument);
        EXPECT_EQ(PlatformSplitArguments(quoted.c_str()), Args{argument});
        // Two copies side by side show that the quoted form closes itself. For "dir with\" a final
        // backslash left single would escape the closing quote and pull the second copy into the
        // first argument.
        EXPECT_EQ(PlatformSplitArguments((quoted + " " + quoted).c_str()), (Args{argument, argument}));
    }
}

class ProgramStart : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tqe-start-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The resolved path is kept because later tests compare it with paths the layer reports,
        // and a symbolic link in the way would make equal places look different.
        dir_ = std::filesystem::canonical(pattern);
        savedPath_ = getenv("PATH") ? getenv("PATH") : "";
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd_ = cwd;
        // From here on starts are recorded for SpawnCalls(). Turning recording on again also
        // empties the list, which the table tests below rely on for a count of one per row.
        testhooks::RecordSpawns(true);
    }
    void TearDown() override
    {
        testhooks::RecordSpawns(false);
        setenv("PATH", savedPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }

    // Writes an executable file into the test's directory and returns its full path. The temporary
    // stream is closed at the end of its statement, so the contents are complete before the mode
    // is set and before anything looks at the file.
    std::string Script(const std::string& name, const std::string& body = "#!/bin/sh\nexit 0\n")
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << body;
        chmod(path.c_str(), 0755);
        return path;
    }

    // The executable path comes in CP932 and is converted to the host's UTF-8 to match recorded
    // arguments. The last slash is kept, so /a/b/test gives /a/b/ and a program name can be
    // appended directly.
    static std::string ExecutableDirectory()
    {
        std::string host;
        cp932::ToUtf8Exact(PlatformExecutablePath(), &host);
        return host.substr(0, host.rfind('/') + 1);
    }

    std::filesystem::path dir_;
    std::string savedPath_;
    std::string savedCwd_;
};

// The bare name is found through PATH and recorded as a full path. The directory is handed over in
// CP932 but must be recorded in UTF-8, and the quoted input must arrive as one argument without
// its quotes.
TEST_F(ProgramStart, WindowProgramGetsItsArgumentsAndDirectory)
{
    const std::string program = Script("tool");
    const std::string work = (dir_ / "作業").string();
    std::filesystem::create_directory(work);
    const std::string workCp932 = cp932::FromUtf8(work);
    STARTDATA start;
    start.PgmName = "tool";
    start.PgmInputs = "-f \"a b.txt\" x";
    start.SessionType = SSF_TYPE_PM;
    start.WorkingDirectory = workCp932.c_str();
    setenv("PATH", (dir_.string() + ":/usr/bin").c_str(), 1);
    ASSERT_EQ(DosStartSession(&start, nullptr, nullptr), NO_ERROR);
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, (Args{program, "-f", "a b.txt", "x"}));
    EXPECT_EQ(calls[0].workingDirectory, work);
    char cwd[4096];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), savedCwd_);  // the caller's stays
}

// A refusal has to come before the spawn, so each row needs an error code and the recorder must
// still be empty at the end. Which error is returned is not fixed here.
TEST_F(ProgramStart, RefusalsStartNothing)
{
    Script("tool");
    // PATH holds the test's directory alone, so a program installed on the machine cannot satisfy
    // a name that should fail.
    setenv("PATH", dir_.c_str(), 1);
    const std::string missingDir = (dir_ / "gone").string();
    struct Case {
        const char* name;
        PCSZ program;
        PCSZ directory;
        USHORT type;
    };
    const Case cases[] = {
        {"no such program", "no-such-tool", nullptr, SSF_TYPE_PM},
        {"missing directory", "tool", missingDir.c_str(), SSF_TYPE_PM},
        {"unknown session type", "tool", nullptr, 5},
        {"names are exact", "TOOL", nullptr, SSF_TYPE_PM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STARTDATA start;
        start.PgmName = c.program;
        start.WorkingDirectory = c.directory;
        start.SessionType = c.type;
        EXPECT_NE(DosStartSession(&start, nullptr, nullptr), NO_ERROR);
    }
    EXPECT_TRUE(testhooks::SpawnCalls().empty());
}

TEST_F(ProgramStart, OldProgramNamesAreTheLayersOwnBesideTheEditor)
{
    // Only the first element spells out std::pair; the loop takes its type from there for the
    // other braces. None of these names is placed on PATH, so the expected paths come from the
    // test program's own directory.
    for (const auto& [old, own] : {std::pair{"TQE.EXE", "tqe"}, {"CMD.EXE", "tqe-cmd"}, {"VIEW.EXE", "tqe-view"}}) {
        SCOPED_TRACE(old);
        testhooks::RecordSpawns(true);
        STARTDATA start;
        start.PgmName = old;
        start.PgmInputs = "\"/home/u/src/f.c\" 11:4";
        start.SessionType = SSF_TYPE_PM;
        ASSERT_EQ(DosStartSession(&start, nullptr, nullptr), NO_ERROR);
        const auto calls = testhooks::SpawnCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].argv, (Args{ExecutableDirectory() + own, "/home/u/src/f.c", "11:4"}));
    }
}

TEST_F(ProgramStart, TextProgramsRunInATerminalThroughTheCommandProcessor)
{
    // The row with the invisible control expects the program itself with no terminal around it;
    // the other rows wrap it in the terminal and the runner. The hold option goes before the
    // program name, so it is not taken for one of the program's arguments.
    const std::string program = Script("tool");
    const std::string xterm = Script("xterm");
    setenv("PATH", dir_.c_str(), 1);
    const std::string runner = ExecutableDirectory() + "tqe-cmd";
    struct Case {
        USHORT type;
        USHORT control;
        Args expected;
    };
    const Case cases[] = {
        {SSF_TYPE_WINDOWABLEVIO, 0, {xterm, "-e", runner, "--run", program, "a"}},
        {SSF_TYPE_WINDOWABLEVIO, SSF_CONTROL_NOAUTOCLOSE, {xterm, "-e", runner, "--run", "--hold", program, "a"}},
        {SSF_TYPE_FULLSCREEN, 0, {xterm, "-fullscreen", "-e", runner, "--run", program, "a"}},
        {SSF_TYPE_WINDOWABLEVIO, SSF_CONTROL_INVISIBLE, {program, "a"}},
        {SSF_TYPE_DEFAULT, 0, {xterm, "-e", runner, "--run", program, "a"}},  // a script is a text program
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.control);
        // Empties the record, so calls[0] belongs to this row.
        testhooks::RecordSpawns(true);
        STARTDATA start;
        start.PgmName = "tool";
        start.PgmInputs = "a";
        start.SessionType = c.type;
        start.PgmControl = c.control;
        ASSERT_EQ(DosStartSession(&start, nullptr, nullptr), NO_ERROR);
        const auto calls = testhooks::SpawnCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].argv, c.expected);
        EXPECT_EQ(calls[0].control, c.control);
    }
}

TEST_F(ProgramStart, DosSettingsBecomeEnvironmentStringsOfTheEmulator)
{
    const std::string emulator = Script("dosbox");
    setenv("PATH", dir_.c_str(), 1);
    // The strings follow each other, each ended by a zero byte, and an empty string ends the
    // block. The last \0 written here plus the literal's own terminator supply that end; dropping
    // the written one would leave the block open.
    const char block[] = "*DOS_MODE=DOS/V\0IDLE_SECONDS=5\0IDLE_SENSITIVITY=100\0";
    STARTDATA start;
    start.PgmName = "/dos/GAME.EXE";
    start.PgmInputs = "/x";
    start.SessionType = SSF_TYPE_WINDOWEDVDM;
    start.Environment = block;
    ASSERT_EQ(DosStartSession(&start, nullptr, nullptr), NO_ERROR);
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].environment, (Args{"*DOS_MODE=DOS/V", "IDLE_SECONDS=5", "IDLE_SENSITIVITY=100"}));
    EXPECT_EQ(calls[0].argv[0], emulator);
    // The DOS program and its inputs reach the emulator as one final argument joined by a space,
    // not as separate ones. The arguments between the first and this one are left unchecked.
    EXPECT_EQ(calls[0].argv.back(), "/dos/GAME.EXE /x");
}

TEST_F(ProgramStart, DesktopObjectsOpenWithTheDefaultApplication)
{
    const std::string opener = Script("xdg-open");
    setenv("PATH", dir_.c_str(), 1);
    const std::string folder = cp932::FromUtf8(dir_.string());
    const HOBJECT object = WinQueryObject(folder.c_str());
    ASSERT_NE(object, 0u);
    // Zero is the answer for an object that does not exist, so it can never serve as a valid
    // handle.
    EXPECT_EQ(WinQueryObject("/no/such/object"), 0u);
    EXPECT_FALSE(WinSetObjectData(object, "OPEN=SETTINGS"));
    EXPECT_TRUE(WinSetObjectData(object, "OPEN=DEFAULT"));
    const auto calls = testhooks::SpawnCalls();
    // One recorded call after two requests shows that the refused settings request started
    // nothing.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, (Args{opener, dir_.string()}));
}

TEST_F(ProgramStart, DesktopIdsNameTheUsersFolders)
{
    const std::string opener = Script("xdg-open");
    setenv("PATH", dir_.c_str(), 1);
    // Both candidate folders are created below, so the result depends on the settings file and not
    // on which folder happens to exist.
    const std::filesystem::path home = dir_ / "home";
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / "Schreibtisch");
    std::filesystem::create_directories(home / "Desktop");
    // The user's folders are the test's own for its length.
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    // Afterwards oldConfig is only compared with null, to tell an unset variable from an empty
    // one.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
    const auto restore = [&] {
        setenv("HOME", savedHome.c_str(), 1);
        if (oldConfig != nullptr) {
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        }
    };
    setenv("HOME", home.c_str(), 1);
    // With this variable unset the lookup has to fall back to .config under the temporary home.
    unsetenv("XDG_CONFIG_HOME");
    // Without the desktop's settings: ~/Desktop.
    ASSERT_TRUE(WinSetObjectData(WinQueryObject("<WP_DESKTOP>"), "OPEN=DEFAULT"));
    // With them: the folder they name.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    // The same id must now give another folder within one process, so an answer remembered from
    // the first lookup would fail here. $HOME in the file has to be expanded too.
    ASSERT_TRUE(WinSetObjectData(WinQueryObject("<WP_DESKTOP>"), "OPEN=DEFAULT"));
    ASSERT_TRUE(WinSetObjectData(WinQueryObject("<WP_DRIVES>"), "OPEN=DEFAULT"));
    EXPECT_EQ(WinQueryObject("<WP_NOSUCH>"), 0u);
    restore();
    const auto calls = testhooks::SpawnCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].argv, (Args{opener, (home / "Desktop").string()}));
    EXPECT_EQ(calls[1].argv, (Args{opener, (home / "Schreibtisch").string()}));
    EXPECT_EQ(calls[2].argv, (Args{opener, "/"}));
}

TEST_F(ProgramStart, AppTypeFromTheFirstBytes)
{
    const std::string script = Script("script.sh");
    const std::string dos = Script("OLD.EXE", "MZ\x90\x00 rest");
    const std::string text = Script("notes.txt", "plain words");
    std::string testProgram;
    // The test program serves as its own sample of a window program, which holds only while it is
    // linked with that toolkit.
    cp932::ToUtf8Exact(PlatformExecutablePath(), &testProgram);  // links the window toolkit
    struct Case {
        std::string file;
        APIRET result;
        ULONG type;
    };
    const Case cases[] = {
        {script, NO_ERROR, FAPPTYP_WINDOWCOMPAT},
        {dos, NO_ERROR, FAPPTYP_DOS},
        {"/bin/sh", NO_ERROR, FAPPTYP_WINDOWCOMPAT},
        {testProgram, NO_ERROR, FAPPTYP_WINDOWAPI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Reset for each row, so a type left by the row before cannot pass for an answer.
        ULONG type = 0;
        const std::string name = cp932::FromUtf8(c.file);
        EXPECT_EQ(DosQueryAppType(name.c_str(), &type), c.result);
        EXPECT_EQ(type, c.type);
    }
    ULONG type = 0;
    EXPECT_NE(DosQueryAppType(cp932::FromUtf8(text).c_str(), &type), NO_ERROR);
    EXPECT_NE(DosQueryAppType("/no/such/file", &type), NO_ERROR);
}

// This test stands outside the fixture, so recording is off and a process really runs. The shell
// writes to a relative name, and finding the file in the given directory proves the child started
// there.
TEST(ProgramStartForReal, ADetachedProgramRunsInItsDirectory)
{
    char pattern[] = "/tmp/tqe-real-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    STARTDATA start;
    start.PgmName = "/bin/sh";
    // The quotes keep the shell command together as the one argument that -c expects; the
    // redirection is done by sh, not by the layer.
    start.PgmInputs = "-c \"pwd > out.txt\"";
    start.SessionType = SSF_TYPE_PM;
    start.WorkingDirectory = dir.c_str();
    ASSERT_EQ(DosStartSession(&start, nullptr, nullptr), NO_ERROR);
    const std::string out = dir + "/out.txt";
    std::string line;
    // The start does not wait for the child, so the file is polled: 500 tries of 10 ms, about 5 s
    // at most. A missing or still empty file leaves the line empty and the loop goes on.
    for (int i = 0; i < 500 && line.empty(); ++i) {
        usleep(10000);
        std::ifstream(out) >> line;
    }
    EXPECT_EQ(line, dir);
    std::filesystem::remove_all(dir);
}

}  // namespace
