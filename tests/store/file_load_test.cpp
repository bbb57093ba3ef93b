// Loading files into the text: the line rules against the saved bytes, and
// what each failure or reload leaves behind.
#include "store/file_loading.h"

#include <sys/stat.h>

#include "store/file_saving.h"
#include "text_fixture.h"

namespace {

using namespace std::string_literals;

class FileLoadTest : public TextTest {};

TEST_F(FileLoadTest, FileBytesAgainstLinesAndTheBytesSavedBack)
{
    const std::string kana = "\x82\xA0";
    // CR LF and LF CR each end one line, while a repeated LF or a CR before CR LF ends another,
    // empty one. A line is cut at 255 bytes, or at 254 when the next character would straddle the
    // limit. Saving writes CR LF after each line and 0x1A last, so the bytes saved may differ from
    // those loaded. The suffix s keeps the NULs in a literal, and "AB\x1A" is split from "CD"
    // because the escape would otherwise take in the C and D as hex digits.
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> lines;
        std::string saved;
    } cases[] = {
        {"CR LF lines and 0x1A", "A\r\nB\r\n\x1A", {"A", "B"}, "A\r\nB\r\n\x1A"},
        {"two LFs end two lines", "A\n\nB", {"A", "", "B"}, "A\r\n\r\nB\r\n\x1A"},
        {"LF CR is one line end", "A\n\rB", {"A", "B"}, "A\r\nB\r\n\x1A"},
        {"CR, then CR LF", "A\r\r\nB", {"A", "", "B"}, "A\r\n\r\nB\r\n\x1A"},
        {"no line end at all", "ABC", {"ABC"}, "ABC\r\n\x1A"},
        {"a 600-byte line", std::string(600, 'x'),
         {std::string(255, 'x'), std::string(255, 'x'), std::string(90, 'x')},
         std::string(255, 'x') + "\r\n" + std::string(255, 'x') + "\r\n" + std::string(90, 'x') + "\r\n\x1A"},
        {"a character over byte 255", std::string(254, 'x') + kana + "yy",
         {std::string(254, 'x'), kana + "yy"},
         std::string(254, 'x') + "\r\n" + kana + "yy\r\n\x1A"},
        {"0x1A inside a line ends the text", "AB\x1A" "CD\r\nEF", {"AB"}, "AB\r\n\x1A"},
        {"a NUL starting a line ends the text", "A\r\n\0B\r\n"s, {"A"}, "A\r\n\x1A"},
        {"a NUL inside a line is kept", "A\0B\r\n"s, {"A\0B"s}, "A\0B\r\n\x1A"s},
        {"an empty file", "", {}, "\x1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(c.file));
        EXPECT_EQ(Lines(), c.lines);
        // Loading leaves no line open for editing and does not count as a change.
        EXPECT_EQ(OpenLine().text, nullptr);
        EXPECT_FALSE(g_editor.text.documentModified);
        ASSERT_TRUE(SaveFile());
        EXPECT_EQ(ReadFile(Path("text.c")), c.saved);
    }
}

TEST_F(FileLoadTest, AFileThatCannotBeOpenedLeavesTextAndNameAsTheyWere)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    const std::string name = g_editor.paths.currentFileName;
    // The address is kept to show that a failed opening leaves the very same image in place, not a
    // fresh copy with equal contents.
    const char* image = g_editor.text.fileImage.base;
    // A directory is named as one.
    const std::pair<std::string, ULONG> cases[] = {{Path("missing.c"), 3}, {dir_, 37}};
    for (const auto& [wanted, message] : cases) {
        SCOPED_TRACE(wanted);
        // The record of boxes is cleared for each round, so the one message expected is that
        // round's own.
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        EXPECT_FALSE(OpenFileByName(wanted.c_str()));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Message(message)});
        EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(g_editor.paths.currentFileName, name);
        EXPECT_EQ(g_editor.text.fileImage.base, image);
    }
}

TEST_F(FileLoadTest, AnEmptyFileClearsTheTextAsNewDoesAndTakesItsName)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    // Moves off the first row, so that finding the cursor on row 0 afterwards shows that the empty
    // file reset it.
    MoveTo(1);
    ASSERT_TRUE(Load("", "empty.c"));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(g_editor.paths.currentFileName, Path("empty.c"));
    EXPECT_EQ(g_editor.paths.fileDirectory, dir_);
    // An empty file leaves no image, so code that reads the image has to cope with a null base
    // after a successful load.
    EXPECT_EQ(g_editor.text.fileImage.base, nullptr);
    EXPECT_EQ(g_editor.view.cursorRow, 0);
    EXPECT_TRUE(testhooks::MessageBoxCalls().empty());
}

TEST_F(FileLoadTest, ALoadWaitsForTheIndexerOfThePreviousOne)
{
    std::string big;
    // At ten bytes a line this makes 2,000,000 bytes, enough to keep the indexer busy when the
    // next file is opened.
    for (int i = 0; i < 200000; ++i) {
        big += "big line\r\n";
    }
    WriteFile(Path("big.c"), big);
    WriteFile(Path("small.c"), "small\r\n");
    ASSERT_TRUE(OpenFileByName(Path("big.c").c_str()));
    // Opened without waiting in between. If the first file's indexer were still running, it could
    // add lines of the old file to the new text.
    ASSERT_TRUE(OpenFileByName(Path("small.c").c_str()));
    // The second file has an indexer of its own, so the lines are read only after it has finished.
    WaitForIndexer();
    EXPECT_EQ(Lines(), std::vector<std::string>{"small"});
}

TEST_F(FileLoadTest, ReloadOfTheStartContentsDropsEditsWithoutTheDisk)
{
    ASSERT_TRUE(Load("one\r\ntwo\r\n"));
    MoveTo(0);
    CheckOutLine(0);
    Type("edited");
    // The edit has to be committed to reach the stored text; otherwise the reload would have no
    // change to drop.
    ASSERT_TRUE(CommitLine());
    // With the file gone, the lines can come only from the contents kept in memory.
    ASSERT_EQ(unlink(Path("text.c").c_str()), 0);
    ReloadStartContents();
    WaitForIndexer();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
    // Going back to the start contents still leaves the text marked as modified, unlike a load.
    EXPECT_TRUE(g_editor.text.documentModified);
    // The line buffer must follow as well: it held "edited" and now holds the first line again.
    // Its length bounds the comparison, not a NUL.
    EXPECT_EQ(std::string(g_editor.text.buffer->data, g_editor.text.buffer->length), "one");
}

TEST_F(FileLoadTest, ReloadFromDiskReadsTheFileAgain)
{
    ASSERT_TRUE(Load("one\r\n"));
    // Changed behind the editor's back, so the new lines can come only from reading the file
    // again.
    WriteFile(Path("text.c"), "changed\r\non disk\r\n");
    ReloadFromDisk();
    WaitForIndexer();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"changed", "on disk"}));
    EXPECT_EQ(g_editor.paths.currentFileName, Path("text.c"));
}

TEST_F(FileLoadTest, NewEmptiesTextNameAndImage)
{
    ASSERT_TRUE(Load("one\r\n"));
    // New drops the name and directory along with the text, so nothing still ties the empty text
    // to the old file.
    NewText();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(g_editor.paths.currentFileName, "");
    EXPECT_EQ(g_editor.paths.fileDirectory, "");
    EXPECT_EQ(g_editor.text.fileImage.base, nullptr);
    EXPECT_FALSE(g_editor.text.documentModified);
}

TEST_F(FileLoadTest, LongNamesAreHeldWhole)
{
    std::string directory = dir_;
    // Six levels of 60 letters make the path long while each single name stays within the usual
    // limit of 255 bytes. They are made one at a time because mkdir creates only the last part of
    // a path.
    for (int i = 0; i < 6; ++i) {
        directory += "/" + std::string(60, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    }
    const std::string name = directory + "/" + std::string(100, 'n') + ".c";
    // Makes sure the path really is long, however short the temporary directory's own name may be.
    ASSERT_GT(name.size(), 300u);
    WriteFile(name, "deep\r\n");
    ASSERT_TRUE(OpenFileByName(name.c_str()));
    WaitForIndexer();
    EXPECT_EQ(g_editor.paths.currentFileName, name);
    EXPECT_EQ(g_editor.paths.fileDirectory, directory);
    EXPECT_EQ(Lines(), std::vector<std::string>{"deep"});
}

TEST(DirectoryOfName, HostSeparatorAndRoot)
{
    // The second argument is used only for a name without a slash. "sub/text.c" keeps its relative
    // directory and is not joined to "/start", and "/text.c" gives "/" instead of an empty string.
    const struct {
        const char* name;
        const char* directory;
    } cases[] = {
        {"/home/u/text.c", "/home/u"},
        {"/text.c", "/"},
        {"sub/text.c", "sub"},
        {"text.c", "/start"},
        // 0x5C is the second byte of 表 and no separator.
        {"/home/\x95\x5C/text.c", "/home/\x95\x5C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectoryOfName(c.name, "/start"), c.directory) << c.name;
    }
}

}  // namespace
