// Saving: the written form, the atomic replacement of the old file, write
// failures that leave it whole, and the questions asked before a save that
// would lose data on the next load.
#include "store/file_saving.h"

#include <sys/stat.h>

#include "text_fixture.h"

namespace {

using namespace std::string_literals;

// Drives SaveFile through the global editor state and judges it by what is on disk afterwards. A
// test loads bytes into text.c, types over one line without committing it, saves, and then
// compares the file read back, the message box texts and the names in the directory. Answers to
// boxes are queued before the save that asks for them. After a refused or failed save the old
// bytes have to be there unchanged.
class FileSaveTest : public TextTest {
protected:
    // Loads `bytes`, then types `typed` over line `line`.
    void LoadAndEdit(const std::string& bytes, std::int32_t line, const std::string& typed)
    {
        ASSERT_TRUE(Load(bytes));
        MoveTo(line);
        CheckOutLine(line);
        Type(typed);
    }
    // The mask strips the file type bits, leaving the permission, set-id and sticky bits. Because
    // status starts zeroed, a path that stat cannot read gives mode 0.
    static mode_t ModeOf(const std::string& path)
    {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
};

TEST_F(FileSaveTest, EditsAndTheOpenLineAreWrittenWithCrLfAndOne0x1A)
{
    const struct {
        const char* what;
        std::string file;
        std::int32_t line;
        std::string typed;
        std::string saved;
    } cases[] = {
        {"a changed line", "A\nB\n", 1, "b2", "A\r\nb2\r\n\x1A"},
        {"text typed on the open line", "A\r\n", 1, "tail", "A\r\ntail\r\n\x1A"},
        {"an emptied line", "A\r\nB\r\n", 0, "", "\r\nB\r\n\x1A"},
        {"typed into an empty file", "", 0, "first", "first\r\n\x1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadAndEdit(c.file, c.line, c.typed);
        ASSERT_TRUE(SaveFile()) << "the save commits what is being typed";
        EXPECT_EQ(ReadFile(Path("text.c")), c.saved);
        EXPECT_EQ(g_editor.text.buffer->dirty, 0u);
    }
}

TEST_F(FileSaveTest, LongUnchangedStretchesAroundAnEditComeBackByteForByte)
{
    // The text is 708,890 bytes, with 348,890 before the edited line and 359,988 after it, so both
    // unchanged stretches are long.
    std::string before;
    std::string after;
    for (int i = 0; i < 60000; ++i) {
        const std::string line = "line " + std::to_string(i);
        before += line + "\r\n";
        after += (i == 30000 ? std::string("edited") : line) + "\r\n";
    }
    LoadAndEdit(before, 30000, "edited");
    ASSERT_TRUE(SaveFile());
    EXPECT_EQ(ReadFile(Path("text.c")), after + "\x1A");
}

// Long unchanged stretches are copied from the file they were read from,
// but only while it is still that file: after another program rewrote it
// (and the user agreed to overwrite), every byte comes from the text.
TEST_F(FileSaveTest, UnchangedStretchesComeFromTheFileOnlyWhileItHoldsThem)
{
    std::string before;
    for (int i = 0; i < 60000; ++i) {
        before += "line " + std::to_string(i) + "\r\n";
    }
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "rewritten by another program" : "untouched");
        LoadAndEdit(before, 0, "first");
        if (rewritten) {
            // The new content has the same size as the old, so size alone cannot reveal the
            // change, and a byte wrongly copied from it would show up as 'z'.
            WriteFile(Path("text.c"), std::string(before.size(), 'z'));
            testhooks::QueueMessageBoxAnswer(MBID_YES);
        }
        ASSERT_TRUE(SaveFile());
        EXPECT_TRUE(ReadFile(Path("text.c")) == "first" + before.substr(6) + "\x1A");
        EXPECT_EQ(BoxTexts().size(), rewritten ? 1u : 0u);
        // Clears the recorded boxes so that the next round counts only its own; scripting is then
        // switched on again.
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
    }
}

TEST_F(FileSaveTest, TheOldFileIsReplacedWholeKeepingItsPermissions)
{
    LoadAndEdit("old\r\n", 0, "new");
    // 0604 is not what a newly created file gets under the usual umasks, so the later check passes
    // only if the mode was carried over.
    ASSERT_EQ(chmod(Path("text.c").c_str(), 0604), 0);
    ASSERT_TRUE(SaveFile());
    EXPECT_EQ(ReadFile(Path("text.c")), "new\r\n\x1A");
    EXPECT_EQ(ModeOf(Path("text.c")), 0604u);
    // A temporary file left behind by the replacement would appear here as a second name.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"text.c"});
    EXPECT_EQ(g_editor.paths.fileDirectory, dir_);
}

TEST_F(FileSaveTest, AWriteErrorLeavesTheOldFileAndTheTextModified)
{
    std::string old;
    for (int i = 0; i < 50000; ++i) {
        old += "line " + std::to_string(i) + "\r\n";
    }
    LoadAndEdit(old, 3, "changed");
    // Committing first means the text is already marked modified, so the last check shows that the
    // failed save did not clear the mark.
    ASSERT_TRUE(CommitLine());
    // The disk fills up part way through.
    testhooks::FailFileWritesAfter(100000);
    EXPECT_FALSE(SaveFile());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(22) + "\nNo space left on device"});
    EXPECT_EQ(ReadFile(Path("text.c")), old);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"text.c"});
    EXPECT_TRUE(g_editor.text.documentModified);
}

// The box says which step failed and, under it, the system's reason.
TEST_F(FileSaveTest, AFileThatCannotBeCreatedIsReportedWithTheReason)
{
    LoadAndEdit("old\r\n", 0, "new");
    // Only the target is redirected after the load, so the save fails at creating the file, with
    // message 4 rather than the write error's 22.
    g_editor.paths.currentFileName = Path("no such directory/text.c");
    EXPECT_FALSE(SaveFile());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(4) + "\nNo such file or directory"});
}

TEST_F(FileSaveTest, TextThatANextLoadWouldCutIsOnlySavedWhenTheUserAgrees)
{
    const struct {
        const char* what;
        std::int32_t line;
        std::string typed;
        bool asks;
    } cases[] = {
        {"0x1A inside a line", 1, "b\x1A" "b", true},
        {"a NUL starting a later line", 1, "\0b"s, true},
        {"a NUL starting the first line", 0, "\0a"s, false},
        {"a NUL inside a line", 1, "b\0b"s, false},
    };
    for (const auto& c : cases) {
        for (const ULONG answer : {MBID_NO, MBID_YES}) {
            SCOPED_TRACE(std::string(c.what) + (answer == MBID_YES ? ", yes" : ", no"));
            // Loaded anew for each answer, since a save that went through has replaced the file.
            LoadAndEdit("a\r\nb\r\n", c.line, c.typed);
            testhooks::Reset();
            testhooks::ScriptMessageBoxes(true);
            testhooks::QueueMessageBoxAnswer(answer);
            const bool saved = SaveFile();
            EXPECT_EQ(BoxTexts(), c.asks ? std::vector<std::string>{Message(33)}
                                         : std::vector<std::string>{});
            const bool written = !c.asks || answer == MBID_YES;
            EXPECT_EQ(saved, written);
            EXPECT_EQ(ReadFile(Path("text.c")) == "a\r\nb\r\n", !written);
            EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"text.c"});
        }
    }
}

TEST_F(FileSaveTest, AnIncompletelyIndexedTextAsksBeforeItCutsTheFile)
{
    std::string lines;
    for (int i = 0; i < 3000; ++i) {
        lines += "l\r\n";
    }
    WriteFile(Path("text.c"), lines);
    // Has to precede the open: the open still succeeds, but the index cannot grow to 3000 lines.
    ExhaustPool();
    ASSERT_TRUE(OpenFileByName(Path("text.c").c_str()));
    WaitForIndexer();
    // Guards the premise, as with a complete index there would be no question to ask.
    ASSERT_LT(Index().count, 3000);
    testhooks::Reset();
    testhooks::ScriptMessageBoxes(true);
    testhooks::QueueMessageBoxAnswer(MBID_NO);
    EXPECT_FALSE(SaveFile());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(34)});
    EXPECT_EQ(ReadFile(Path("text.c")), lines);
}

}  // namespace
