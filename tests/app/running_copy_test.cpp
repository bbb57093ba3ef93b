// The editor's side of running copies, in one process: the frame's switch
// entry from start-up to shut-down with its title kept to the entry's field,
// and the file-path query that other copies send to the frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "app/startup.h"
#include "core/user_messages.h"
#include "platform/dos.h"
#include "platform/resources.h"
#include "platform/shared_memory.h"
#include "platform/switch_list.h"
#include "platform/testing/test_hooks.h"
#include "platform/testing/test_hooks_copies.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/document_title.h"
#include "../platform/copy_helpers.h"

namespace {

namespace fs = std::filesystem;

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[] = "/tmp/tqe-copy-XXXXXX";
        ASSERT_NE(mkdtemp(base), nullptr);
        runtime_ = base;
        testhooks::UseRuntimeDirectory((runtime_ / "run").string());
        // The program folder below does not exist: settings would go to the
        // user's folder.
        setenv("XDG_CONFIG_HOME", (runtime_ / "config").c_str(), 1);
        PlatformRegisterResources(EditorResources());
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        char program[] = "/opt/tessera/tqe";
        char* argv[] = {program, nullptr};
        int exitCode = -1;
        ASSERT_TRUE(StartEditor(1, argv, &exitCode));
        // What start-up itself showed (help not found) is not this test's.
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
    }

    void TearDown() override
    {
        if (g_editor.windows.hmq != NULLHANDLE) {
            ShutDownEditor();
        }
        testhooks::FailSharedMemory(false);
        // Shut down before the folder goes, or the end of the process
        // would write the settings into it again.
        if (g_editor.windows.frame != NULLHANDLE) {
            ShutDownEditor();
        }
        testhooks::UseRuntimeDirectory("");
        fs::remove_all(runtime_);
    }

    std::vector<SWENTRY> SwitchList() { return SwitchListSnapshot(g_editor.windows.hab); }

    fs::path runtime_;
};

TEST_F(RunningCopy, FrameCarriesAVisibleJumpableEntryUntilShutDown)
{
    const std::vector<SWENTRY> list = SwitchList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].hswitch, g_editor.windows.switchEntry);
    const SWCNTRL& entry = list[0].swctl;
    EXPECT_EQ(entry.hwnd, g_editor.windows.frame);
    EXPECT_EQ(entry.idProcess, static_cast<PID>(getpid()));
    EXPECT_EQ(entry.idSession, 0u);
    EXPECT_EQ(entry.hwndIcon, NULLHANDLE);
    EXPECT_EQ(entry.uchVisibility, SWL_VISIBLE);
    EXPECT_EQ(entry.fbJump, SWL_JUMPABLE);
    EXPECT_STREQ(entry.szSwtitle, "Tessera") << "the display name until a title is set";

    g_editor.paths.currentFileName = "/src/main.c";
    UpdateTitle();
    EXPECT_STREQ(SwitchList()[0].swctl.szSwtitle, "Tessera - /src/main.c");

    ShutDownEditor();
    EXPECT_EQ(g_editor.windows.switchEntry, NULLHANDLE);
    EXPECT_TRUE(SwitchList().empty());
}

TEST_F(RunningCopy, SwitchTitleIsCutToItsFieldAtACharacterBoundary)
{
    const std::string kanji = "\x8A\xBF";  // one double-byte character
    struct Case {
        std::string name;
        std::string expected;  // what follows "Tessera - "
    } const cases[] = {
        // 10 + 53 bytes fill the field's 63 exactly.
        {std::string(53, 'a'), std::string(53, 'a')},
        {std::string(60, 'a'), std::string(53, 'a')},
        // A double-byte character ending at byte 63 stays whole...
        {std::string(51, 'a') + kanji + "b", std::string(51, 'a') + kanji},
        // ...one that would end at byte 64 goes whole.
        {std::string(52, 'a') + kanji, std::string(52, 'a')},
        {std::string(52, 'a') + kanji + kanji, std::string(52, 'a')},
    };
    for (const Case& c : cases) {
        g_editor.paths.currentFileName = c.name;
        UpdateTitle();
        EXPECT_EQ(std::string(SwitchList()[0].swctl.szSwtitle), "Tessera - " + c.expected)
            << c.name.size() << " bytes";
    }
}

TEST_F(RunningCopy, PathQueryAnswersTheFullPathInAGivenObject)
{
    struct Case {
        std::string startDirectory;
        std::string fileName;
        std::string path;
    } const cases[] = {
        {"/home/u", "/data/notes.txt", "/data/notes.txt"},
        {"/home/u", "sub/notes.txt", "sub/notes.txt"},
        {"/home/u", "notes.txt", "/home/u/notes.txt"},
        {"/", "notes.txt", "/notes.txt"},
        {"/home/u/", "notes.txt", "/home/u/notes.txt"},
    };
    for (const Case& c : cases) {
        g_editor.paths.startDirectory = c.startDirectory;
        g_editor.paths.currentFileName = c.fileName;
        EXPECT_EQ(QueryFilePath(g_editor.windows.frame), c.path) << c.fileName << " in " << c.startDirectory;
    }
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(RunningCopy, PathQueryWithoutSharedMemoryShowsTheDiagnosticAndAnswersZero)
{
    g_editor.paths.currentFileName = "/data/notes.txt";
    testhooks::FailSharedMemory(true);
    EXPECT_EQ(WinSendMsg(g_editor.windows.frame, UM_QUERYFILEPATH, 0, 0), 0u);
    const auto& boxes = testhooks::MessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ShareMemError");
    EXPECT_EQ(boxes[0].title, "Snap Shot!!");

    testhooks::FailSharedMemory(false);
    EXPECT_EQ(QueryFilePath(g_editor.windows.frame), "/data/notes.txt");
}

}  // namespace
