// The command line through the entry wrapper, as the program gets it: Qt is
// handed the program's name alone, "--" ends the options, and a file name
// without a CP932 form is refused with a message that says why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "running_editor.h"
#include "store/indexer.h"

namespace {

// What the program saw, recorded by the program the wrapper runs.
struct Seen {
    std::vector<std::string> arguments;  // argv[1] on, CP932
    std::vector<bool> exact;             // PlatformArgumentHasCp932Form
    std::vector<std::string> qtArguments;
    std::vector<std::string> boxTexts;
    std::string fileName;
    std::vector<std::string> lines;
};
Seen g_seen;
bool g_startEditor = false;

int RecordingProgram(int argc, char** argv)
{
    g_seen = {};
    for (int i = 1; i < argc; ++i) {
        g_seen.arguments.emplace_back(argv[i]);
        g_seen.exact.push_back(PlatformArgumentHasCp932Form(i));
    }
    if (!g_startEditor) {
        return 0;
    }
    int exitCode = -1;
    if (!StartEditor(argc, argv, &exitCode)) {
        return exitCode;
    }
    WaitForIndexer();
    g_seen.qtArguments = testhooks::QtArguments();
    for (const testhooks::MessageBoxCall& call : testhooks::MessageBoxCalls()) {
        g_seen.boxTexts.push_back(call.text);
    }
    g_seen.fileName = g_editor.paths.currentFileName;
    for (std::int32_t i = 0; i < g_editor.text.lines->count.load(); ++i) {
        const LineEntry& entry = g_editor.text.lines->entries[i];
        g_seen.lines.emplace_back(entry.text, entry.length);
    }
    ShutDownEditor();
    return 0;
}

class ProgramArguments : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        startedIn_ = std::filesystem::current_path();
        ASSERT_EQ(chdir(scratch_.c_str()), 0);  // relative names are found here
        g_editor.paths = Paths{};
    }

    // The scratch folder goes: the tests after this one start where it started.
    void TearDown() override
    {
        std::filesystem::current_path(startedIn_);
        RunningEditor::TearDown();
    }

    std::filesystem::path startedIn_;

    static void Run(std::vector<std::string> args, bool startEditor)
    {
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        g_startEditor = startEditor;
        PlatformMain(static_cast<int>(args.size()), argv.data(), RecordingProgram);
    }

    static std::string Message(ULONG id)
    {
        char text[256] = {};
        WinLoadMessage(NULLHANDLE, NULLHANDLE, id, sizeof text, text);
        return text;
    }
};

TEST_F(ProgramArguments, QtTakesNoOptionsFromTheCommandLine)
{
    Run({"tqe", "-reverse", "-platform", "minimal"}, true);
    EXPECT_EQ(g_seen.qtArguments, (std::vector<std::string>{"tqe"}));
    EXPECT_EQ(g_seen.arguments, (std::vector<std::string>{"-reverse", "-platform", "minimal"}));
    EXPECT_EQ(g_seen.boxTexts, (std::vector<std::string>{Message(3)})) << "-reverse is the file's name";
}

TEST_F(ProgramArguments, ALeadingDoubleDashEndsTheOptions)
{
    WriteFile("-dash.txt", "dash\r\n");
    Run({"tqe", "--", "--"}, false);
    EXPECT_EQ(g_seen.arguments, (std::vector<std::string>{"--"})) << "only the first ends the options";
    Run({"tqe", "--", "-dash.txt", "0:1"}, true);
    EXPECT_EQ(g_seen.arguments, (std::vector<std::string>{"-dash.txt", "0:1"}));
    EXPECT_EQ(g_seen.lines, (std::vector<std::string>{"dash"}));
}

TEST_F(ProgramArguments, ANameWithoutACp932FormIsRefusedWithTheReason)
{
    // "é.txt" read as CP932 bytes would be "ﾃｩ.txt": that file must not open.
    WriteFile("\xEF\xBE\x83\xEF\xBD\xA9.txt", "look-alike\r\n");
    for (const std::string name : {"〜.txt", "¥.txt", "é.txt", "😀.txt", "\xff\xfe.txt"}) {
        SCOPED_TRACE(name);
        WriteFile(name, "text\r\n");
        Run({"tqe", name, "0:0"}, false);
        EXPECT_EQ(g_seen.exact, (std::vector<bool>{false, true}));
    }
    Run({"tqe", "é.txt"}, true);
    EXPECT_EQ(g_seen.boxTexts, (std::vector<std::string>{Message(42)}));
    EXPECT_EQ(g_seen.fileName, "");
    EXPECT_TRUE(g_seen.lines.empty());
}

// What the wrapper learnt of its arguments ends with its run: an editor
// started afterwards in the same process, without it, opens its file.
TEST_F(ProgramArguments, TheRefusedArgumentOfOneRunDoesNotRefuseTheNextStartsFile)
{
    Run({"tqe", "é.txt"}, false);
    ASSERT_TRUE(StartOnFile("next.txt", "next\r\n"));
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
    EXPECT_EQ(EntryText(0), "next");
}

}  // namespace
