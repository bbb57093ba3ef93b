// Loading and saving through the running editor (offscreen): the title, the
// warnings shown once a load is indexed, the question before a modified
// text is dropped, and Save As with its dialog and overwrite question.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/user_messages.h"
#include "platform/file_dialog.h"
#include "running_editor.h"
#include "store/document_title.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"

namespace {

// " (更新要)" in CP932.
const std::string kModifiedMarker = " (\x8D\x58\x90\x56\x97\x76)";
// Both title strings are CP932 bytes, so tests can append the marker directly: a changed untitled
// text must show exactly this string followed by the marker.
const std::string kUntitledTitle = "Tessera - \x96\xB3\x91\xE8";

// Tests write files into the scratch directory, start the editor through StartWith, let
// RunUntilIndexed handle the load, then compare Lines, Title and BoxTexts. Dialogs and message
// boxes are scripted, so an answer has to be queued before the call that opens the box.
class FileMenu : public RunningEditor {
protected:
    void SetUp() override
    {
        RunningEditor::SetUp();
        testhooks::ScriptFileDialogs(true);
        // The editor state is global and outlives a single test; a file name left by the previous
        // test would otherwise count as the current one here.
        g_editor.paths = Paths{};
    }
    void TearDown() override
    {
        WaitForIndexer();  // the lines it appends go with the text store
        RunningEditor::TearDown();
    }

    // Starts the editor beside the help library, with these arguments, and
    // forgets the boxes of start-up, which are not the text's business.
    void StartWith(std::vector<std::string> args)
    {
        // The program path goes first, as in argv, so StartWith({Path("a.c")}) starts with two
        // arguments: the program and the file.
        args.insert(args.begin(), (scratch_ / "tqe").string());
        ASSERT_TRUE(Start(args));
        testhooks::Reset();
        // Both scripting switches are set again after the reset, so the tests do not depend on
        // whether the reset keeps them.
        testhooks::ScriptMessageBoxes(true);
        testhooks::ScriptFileDialogs(true);
    }
    // Runs the loop for the indexer's messages until it has finished and
    // its last message is handled.
    static void RunUntilIndexed()
    {
        QMSG qmsg{};
        bool running = true;
        while (running) {
            // Asked before the queue is emptied, not after. Whatever was posted before the indexer
            // was seen to stop is then still handled by the drain below; asking afterwards could
            // miss a message posted between the two steps.
            running = IndexerRunning();
            // Only the indexer's message range for the edit window is taken, so other messages
            // stay queued. The peek returns at once when nothing is there, so the outer loop spins
            // until the indexer ends.
            while (WinPeekMsg(g_editor.windows.hab, &qmsg, g_editor.windows.edit, UM_INDEXDONE,
                              UM_INDEXROOM, PM_REMOVE)) {
                WinDispatchMsg(g_editor.windows.hab, &qmsg);
            }
        }
    }

    std::string Path(const std::string& name) const { return (scratch_ / name).string(); }
    static std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps CR LF and the closing 0x1A as they are on disk. A file that cannot be
        // opened reads as an empty string, just like an empty one.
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
            // A null text stands for an empty line. The length comes from the entry, so the bytes
            // need no terminator.
            lines.emplace_back(e.text ? std::string(e.text, e.length) : std::string());
        }
        return lines;
    }
    // Expected texts are loaded by number through the message call, so a test names the message
    // and not its wording.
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
        // The text has to fit the line buffer; the longest one passed by these tests is seven
        // bytes.
        std::memcpy(buffer.data, text.data(), text.size());
        buffer.length = static_cast<std::uint16_t>(text.size());
        buffer.dirty = 1;
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(CommitLine());
        MarkTitleModified();
    }
};

TEST_F(FileMenu, TheFileNamedAtStartIsLoadedAndNamedInTheTitle)
{
    WriteFile("start.c", "int main()\r\n{\r\n}\r\n");
    StartWith({Path("start.c")});
    RunUntilIndexed();
    // The last CR LF ends the third line and does not start an empty fourth one.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"int main()", "{", "}"}));
    EXPECT_EQ(Title(), "Tessera - " + Path("start.c"));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FileMenu, AMissingFileLeavesTextNameAndTitle)
{
    WriteFile("start.c", "kept\r\n");
    StartWith({Path("start.c")});
    RunUntilIndexed();
    // The open has to fail before anything is replaced: the old line, name and title are all
    // checked afterwards.
    EXPECT_FALSE(OpenFileByName(Path("missing.c").c_str()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(3)});
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
    EXPECT_EQ(g_editor.paths.currentFileName, Path("start.c"));
    EXPECT_EQ(Title(), "Tessera - " + Path("start.c"));
}

TEST_F(FileMenu, DifferencesFromTheFileAreToldOnceWhenIndexingIsDone)
{
    // The literal is split after \x1A because a hex escape runs on through hex digits and would
    // swallow the "a" of "after".
    WriteFile("odd.c", std::string(600, 'x') + "\r\n" + std::string(300, 'y') + "\r\nend\x1A" "after");
    StartWith({Path("odd.c")});
    RunUntilIndexed();
    // Long lines are cut into pieces of 255 bytes: 600 gives 255 + 255 + 90, 300 gives 255 + 45,
    // and "end" is one more, so 3 + 2 + 1 = 6. The five bytes of "after" follow the 0x1A and are
    // not loaded.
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
    // Two boxes are still on record from the first load; telling again would make it four.
    EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(FileMenu, AModifiedTextIsOfferedForSavingBeforeItGoes)
{
    WriteFile("a.c", "old\r\n");
    StartWith({Path("a.c")});
    RunUntilIndexed();
    WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0);
    EXPECT_TRUE(BoxTexts().empty()) << "nothing to save yet";

    EditFirstLine("new");
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0);
    ASSERT_EQ(testhooks::MessageBoxCalls().size(), 1u);
    // "更新情報"
    EXPECT_EQ(testhooks::MessageBoxCalls()[0].title, "\x8D\x58\x90\x56\x8F\xEE\x95\xF1");
    // Answering No leaves the file alone, and the text still counts as modified, which is why the
    // next query asks again.
    EXPECT_EQ(ReadFile(Path("a.c")), "old\r\n");

    testhooks::QueueMessageBoxAnswer(MBID_YES);
    WinSendMsg(g_editor.windows.edit, UM_QUERYSAVE, 0, 0);
    // Saving writes CR LF after the line and a closing 0x1A, although the file as loaded had no
    // 0x1A.
    EXPECT_EQ(ReadFile(Path("a.c")), "new\r\n\x1A");
}

TEST_F(FileMenu, SavingAnUntitledTextAsksForANameAndCancelLeavesItUntitled)
{
    StartWith({});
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
    WriteFile("a.c", "a\r\n");
    WriteFile("b.c", "b\r\n");
    StartWith({Path("a.c")});
    RunUntilIndexed();
    // Dialog and box answers sit in separate queues. They are used in this order: b.c is chosen,
    // the overwrite question gets No, the dialog returns, and c.c is chosen. As c.c does not
    // exist, no second question follows, hence two dialogs but one box.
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
    WriteFile("a.c", "a\r\n");
    WriteFile("b.c", "b\r\n");
    StartWith({Path("a.c")});
    RunUntilIndexed();
    EditFirstLine("changed");
    testhooks::QueueFileDialogAnswer({DID_OK, Path("b.c")});
    // Cancel gives up the whole save, where No would bring the dialog back for another name.
    testhooks::QueueMessageBoxAnswer(MBID_CANCEL);
    EXPECT_FALSE(SaveFileAs());
    EXPECT_EQ(testhooks::FileDialogCalls()[0].initialFile, Path("a.c"));
    EXPECT_EQ(ReadFile(Path("b.c")), "b\r\n");
    EXPECT_EQ(g_editor.paths.currentFileName, Path("a.c"));
    EXPECT_EQ(Title(), "Tessera - " + Path("a.c") + kModifiedMarker);
}

TEST_F(FileMenu, TheDialogsHelpButtonsAndF1ShowTheirPanels)
{
    StartWith({});
    struct Case {
        const char* name;
        testhooks::FileDialogAnswer answer;
    };
    // The two flags after the file name choose the way help is asked for: the first is the Help
    // button, the second F1. Each dialog then ends cancelled, so nothing is loaded or saved.
    const Case cases[] = {
        {"the Help button", {DID_CANCEL, "", true}},
        {"F1 in the shown dialog", {DID_CANCEL, "", false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testhooks::QueueFileDialogAnswer(c.answer);
        OpenFileDialog();
        EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2230);
        // Queued a second time because each dialog uses up one answer.
        testhooks::QueueFileDialogAnswer(c.answer);
        SaveFileAs();
        EXPECT_EQ(testhooks::HelpViewerSnapshot().panel, 2240);
    }
}

TEST_F(FileMenu, OpenThroughTheDialogLoadsTheChosenFile)
{
    WriteFile("chosen.c", "chosen\r\n");
    StartWith({});
    testhooks::QueueFileDialogAnswer({DID_OK, Path("chosen.c")});
    OpenFileDialog();
    RunUntilIndexed();
    ASSERT_EQ(testhooks::FileDialogCalls().size(), 1u);
    EXPECT_TRUE(testhooks::FileDialogCalls()[0].flags & FDS_OPEN_DIALOG);
    EXPECT_EQ(testhooks::FileDialogCalls()[0].initialFile, "*");
    EXPECT_EQ(Lines(), std::vector<std::string>{"chosen"});
    EXPECT_EQ(Title(), "Tessera - " + Path("chosen.c"));
}

// A chosen name the editor cannot hold is refused with the reason, in the
// Open and the Save As dialog alike, and the dialog stays for another one.
TEST_F(FileMenu, TheDialogsSayWhyANameCannotBeTaken)
{
    StartWith({});
    const int alarms = testhooks::AlarmCount(WA_ERROR);
    const std::string other = WriteFile("other.txt", "other\r\n");
    // CP932 has no place for this character, nor for the accented letter in the Save As case
    // below. The first answer is refused with a message and the second is taken by the dialog that
    // stays.
    testhooks::QueueFileDialogAnswer({DID_OK, Path("\u301C.txt")});
    testhooks::QueueFileDialogAnswer({DID_OK, other});
    OpenFileDialog();
    RunUntilIndexed();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Message(42)}));
    EXPECT_EQ(g_editor.paths.currentFileName, other);

    testhooks::QueueFileDialogAnswer({DID_OK, Path("caf\u00E9.txt")});
    // The cancel ends the dialog after the refusal, since Save As would otherwise go on asking.
    testhooks::QueueFileDialogAnswer({DID_CANCEL, ""});
    SaveFileAs();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Message(42), Message(42)}));
    EXPECT_EQ(testhooks::AlarmCount(WA_ERROR), alarms) << "a message, not a bare alarm";
}

// Only regular files are opened; anything else is refused at once, without
// waiting for a writer or reading a device, and the message says what it
// is.  The text in hand stays.
TEST_F(FileMenu, OnlyRegularFilesOpenAndAnythingElseIsNamed)
{
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = Path("socket");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and one byte less than its size is copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding is enough to create the socket's name in the directory; nothing needs to connect.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string large = Path("large.bin");
    WriteFile("large.bin", "");
    // 2^32 bytes is one more than a 32-bit unsigned size can express. The shift is done in 64 bits
    // because a plain int would overflow.
    std::filesystem::resize_file(large, std::uint64_t{1} << 32);  // sparse: no disk used

    // Start is called directly because StartWith would forget the start-up boxes, and the refusal
    // of the fifo is one of them. Other boxes may be among them, so the message is searched for.
    ASSERT_TRUE(Start({(scratch_ / "tqe").string(), fifo}));  // on the command line
    const std::vector<std::string> atStart = BoxTexts();
    EXPECT_NE(std::find(atStart.begin(), atStart.end(), Message(38)), atStart.end());
    EXPECT_EQ(Title(), kUntitledTitle);

    const std::string kept = WriteFile("kept.txt", "kept\r\n");
    ASSERT_TRUE(OpenFileByName(kept.c_str()));
    RunUntilIndexed();
    const struct {
        std::string path;
        ULONG message;
    } cases[] = {
        {fifo, 38}, {"/dev/zero", 39}, {scratch_.string(), 37}, {socketPath, 40}, {large, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Forgetting the earlier boxes lets each case expect exactly one message.
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        EXPECT_FALSE(OpenFileByName(c.path.c_str()));
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Message(c.message)}));
        EXPECT_EQ(Lines(), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(g_editor.paths.currentFileName, kept);
    }
    close(listener);
}

// A file the system makes up as it is read says it has no bytes, and has.
TEST_F(FileMenu, AFileThatReportsNoSizeIsReadToItsEnd)
{
    // The size reported for this file is zero, so a loader that trusted it would show an empty
    // text. The fields vary between systems, so only the first line's start and a minimum count
    // are checked.
    StartWith({"/proc/self/status"});
    RunUntilIndexed();
    const std::vector<std::string> lines = Lines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("Name:", 0), 0u) << lines[0];
}

}  // namespace
