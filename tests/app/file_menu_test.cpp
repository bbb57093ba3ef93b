// Loading and saving through the running editor (offscreen): the title, the
// warnings shown once a load is indexed, the question before a modified
// text is dropped, and Save As with its dialog and overwrite question.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/editor_state.h"
#include "app/startup.h"
#include "app/user_messages.h"
#include "platform/file_dialog.h"
#include "platform/resources.h"
#include "platform/test_hooks.h"
#include "platform/win.h"
#include "resources/resource_tables.h"
#include "store/document_title.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"

namespace {

// " (更新要)" in CP932.
const std::string kModifiedMarker = " (\x8D\x58\x90\x56\x97\x76)";
const std::string kUntitledTitle = "Tessera - \x96\xB3\x91\xE8";

class FileMenu : public testing::Test {
protected:
    void SetUp() override
    {
        PlatformRegisterResources(EditorResources());
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        testhooks::ScriptFileDialogs(true);
        char pattern[] = "/tmp/tqe-menu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        WaitForIndexer();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    void Start(std::vector<std::string> args)
    {
        g_editor.paths = Paths{};
        args_ = std::move(args);
        // Beside the test program lies the help library the build made.
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string program(self, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
        args_.insert(args_.begin(), program.substr(0, program.rfind('/')) + "/tqe");
        for (std::string& arg : args_) {
            argv_.push_back(arg.data());
        }
        argv_.push_back(nullptr);
        int exitCode = -1;
        ASSERT_TRUE(StartEditor(static_cast<int>(args_.size()), argv_.data(), &exitCode));
        // Boxes of start-up that are not the text's business.
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        testhooks::ScriptFileDialogs(true);
    }
    // Runs the loop for the indexer's messages until it has finished and
    // its last message is handled.
    static void RunUntilIndexed()
    {
        QMSG qmsg{};
        for (;;) {
            while (WinPeekMsg(g_editor.windows.hab, &qmsg, g_editor.windows.edit, UM_INDEXDONE,
                              UM_INDEXROOM, PM_REMOVE)) {
                WinDispatchMsg(g_editor.windows.hab, &qmsg);
            }
            if (!IndexerRunning()) {
                break;
            }
        }
        while (WinPeekMsg(g_editor.windows.hab, &qmsg, g_editor.windows.edit, UM_INDEXDONE,
                          UM_INDEXROOM, PM_REMOVE)) {
            WinDispatchMsg(g_editor.windows.hab, &qmsg);
        }
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string Title()
    {
        char title[8192] = {};
        WinQueryWindowText(g_editor.windows.frame, sizeof title, title);
        return title;
    }
    static std::vector<std::string> Lines()
    {
        const LineIndex& index = *g_editor.text.lines;
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < index.count; ++i) {
            const LineEntry& e = index.entries[i];
            lines.emplace_back(e.text ? std::string(e.text, e.length) : std::string());
        }
        return lines;
    }
    static std::string Message(ULONG id)
    {
        char text[256] = {};
        WinLoadMessage(NULLHANDLE, NULLHANDLE, id, sizeof text, text);
        return text;
    }
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& call : testhooks::MessageBoxCalls()) {
            texts.push_back(call.text);
        }
        return texts;
    }
    // Changes the first line, as typing and leaving the line does.
    static void EditFirstLine(const std::string& text)
    {
        g_editor.view.topLine = g_editor.view.cursorRow = 0;
        CheckOutLine(0);
        LineBuffer& buffer = *g_editor.text.buffer;
        std::memcpy(buffer.data, text.data(), text.size());
        buffer.length = static_cast<std::uint16_t>(text.size());
        buffer.dirty = 1;
        ASSERT_TRUE(CommitLine());
        MarkTitleModified();
    }

    std::string dir_;
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

TEST_F(FileMenu, TheFileNamedAtStartIsLoadedAndNamedInTheTitle)
{
    WriteFile(Path("start.c"), "int main()\r\n{\r\n}\r\n");
    Start({Path("start.c")});
    RunUntilIndexed();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"int main()", "{", "}"}));
    EXPECT_EQ(Title(), "Tessera - " + Path("start.c"));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FileMenu, AMissingFileLeavesTextNameAndTitle)
{
    WriteFile(Path("start.c"), "kept\r\n");
    Start({Path("start.c")});
    RunUntilIndexed();
    EXPECT_FALSE(OpenFileByName(Path("missing.c").c_str()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(3)});
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
    EXPECT_EQ(g_editor.paths.currentFileName, Path("start.c"));
    EXPECT_EQ(Title(), "Tessera - " + Path("start.c"));
}

TEST_F(FileMenu, DifferencesFromTheFileAreToldOnceWhenIndexingIsDone)
{
    WriteFile(Path("odd.c"), std::string(600, 'x') + "\r\n" + std::string(300, 'y') + "\r\nend\x1A" "after");
    Start({Path("odd.c")});
    RunUntilIndexed();
    ASSERT_EQ(g_editor.text.lines->count, 6);
    // "2 行が 255 バイトを..." and "ファイルの最後の 5 バイトは..."
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("2 ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[1].find(" 5 "), std::string::npos) << boxes[1];
    EXPECT_EQ(testhooks::MessageBoxCalls()[0].style & MB_WARNING, MB_WARNING);

    // A reload of the same contents does not tell again.
    ReloadStartContents();
    RunUntilIndexed();
    EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(FileMenu, AModifiedTextIsOfferedForSavingBeforeItGoes)
{
    WriteFile(Path("a.c"), "old\r\n");
    Start({Path("a.c")});
    RunUntilIndexed();
    WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0);
    EXPECT_TRUE(BoxTexts().empty()) << "nothing to save yet";

    EditFirstLine("new");
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    // "更新情報"
    EXPECT_EQ(testhooks::MessageBoxCalls()[0].title, "\x8D\x58\x90\x56\x8F\xEE\x95\xF1");
    EXPECT_EQ(ReadFile(Path("a.c")), "old\r\n");

    testhooks::QueueMessageBoxAnswer(MBID_YES);
    WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0);
    EXPECT_EQ(ReadFile(Path("a.c")), "new\r\n\x1A");
}

TEST_F(FileMenu, SavingAnUntitledTextAsksForANameAndCancelLeavesItUntitled)
{
    Start({});
    EditFirstLine("typed");
    testhooks::QueueFileDialogAnswer({DID_CANCEL, ""});
    EXPECT_FALSE(SaveFile());
    ASSERT_EQ(testhooks::FileDialogCalls().size(), 1u);
    EXPECT_TRUE(testhooks::FileDialogCalls()[0].flags & FDS_SAVEAS_DIALOG);
    EXPECT_EQ(g_editor.paths.currentFileName, "");
    EXPECT_EQ(Title(), kUntitledTitle + kModifiedMarker);
    EXPECT_TRUE(g_editor.text.documentModified);
}

TEST_F(FileMenu, SaveAsOverAnExistingFileAnsweredNoAsksAgain)
{
    WriteFile(Path("a.c"), "a\r\n");
    WriteFile(Path("b.c"), "b\r\n");
    Start({Path("a.c")});
    RunUntilIndexed();
    testhooks::QueueFileDialogAnswer({DID_OK, Path("b.c")});
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    testhooks::QueueFileDialogAnswer({DID_OK, Path("c.c")});
    EXPECT_TRUE(SaveFileAs());
    EXPECT_EQ(testhooks::FileDialogCalls().size(), 2u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(16)});
    EXPECT_EQ(ReadFile(Path("b.c")), "b\r\n");
    EXPECT_EQ(ReadFile(Path("c.c")), "a\r\n\x1A");
    EXPECT_EQ(g_editor.paths.currentFileName, Path("c.c"));
    EXPECT_EQ(Title(), "Tessera - " + Path("c.c"));
}

TEST_F(FileMenu, SaveAsCancelledAtTheOverwriteQuestionKeepsThePreviousName)
{
    WriteFile(Path("a.c"), "a\r\n");
    WriteFile(Path("b.c"), "b\r\n");
    Start({Path("a.c")});
    RunUntilIndexed();
    EditFirstLine("changed");
    testhooks::QueueFileDialogAnswer({DID_OK, Path("b.c")});
    testhooks::QueueMessageBoxAnswer(MBID_CANCEL);
    EXPECT_FALSE(SaveFileAs());
    EXPECT_EQ(testhooks::FileDialogCalls()[0].initialFile, Path("a.c"));
    EXPECT_EQ(ReadFile(Path("b.c")), "b\r\n");
    EXPECT_EQ(g_editor.paths.currentFileName, Path("a.c"));
    EXPECT_EQ(Title(), "Tessera - " + Path("a.c") + kModifiedMarker);
}

TEST_F(FileMenu, TheDialogsHelpButtonsShowTheirPanels)
{
    Start({});
    testhooks::QueueFileDialogAnswer({DID_CANCEL, "", true});
    OpenFileDialog();
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2230);
    testhooks::QueueFileDialogAnswer({DID_CANCEL, "", true});
    SaveFileAs();
    EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2240);
}

TEST_F(FileMenu, OpenThroughTheDialogLoadsTheChosenFile)
{
    WriteFile(Path("chosen.c"), "chosen\r\n");
    Start({});
    testhooks::QueueFileDialogAnswer({DID_OK, Path("chosen.c")});
    OpenFileDialog();
    RunUntilIndexed();
    ASSERT_EQ(testhooks::FileDialogCalls().size(), 1u);
    EXPECT_TRUE(testhooks::FileDialogCalls()[0].flags & FDS_OPEN_DIALOG);
    EXPECT_EQ(testhooks::FileDialogCalls()[0].initialFile, "*");
    EXPECT_EQ(Lines(), std::vector<std::string>{"chosen"});
    EXPECT_EQ(Title(), "Tessera - " + Path("chosen.c"));
}

}  // namespace
