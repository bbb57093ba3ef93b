// The search history and its file "$FINDLST.TQE": strings newest first, one
// NUL after each, at most 50 stored, no duplicates; a reader that drops what
// it cannot trust; a file written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../store/store_fixture.h"
#include "core/editor_state.h"
#include "platform/testing/test_hooks_files.h"
#include "search/search_history.h"

namespace {

using Strings = std::vector<std::string>;

// The reader works on bytes in memory, so damaged contents can be tried without a file. A damaged
// piece costs only itself: the strings around it are kept, in their order.
TEST(HistoryFile, ReadsStringsInFileOrderAndDropsWhatItCannotTrust)
{
    const std::string longest(254, 'x');
    const std::string tooLong(255, 'y');
    struct Case {
        const char* name;
        std::string bytes;
        Strings strings;
    };
    // The lengths are given because a plain literal would end at its first NUL. In "new\0old\0"
    // each string takes three bytes and its NUL, eight in all. The overlong case puts "z" last to
    // show that reading goes on after the dropped string.
    const Case cases[] = {
        {"in order", std::string("new\0old\0", 8), {"new", "old"}},
        {"an empty file", "", {}},
        {"a piece without its NUL", std::string("a\0bc", 4), {"a"}},
        {"no NUL at all", "abc", {}},
        {"254 bytes are kept, 255 dropped", longest + '\0' + tooLong + '\0' + "z" + '\0', {longest, "z"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHistoryFile(c.bytes), c.strings) << c.name;
    }
}

TEST(HistoryFile, WritesAtMostFiftyNewestFirst)
{
    // The front of the list is the newest string, so of s0 to s50 it is the last one, s50, that is
    // not written.
    Strings many;
    for (int i = 0; i < 51; ++i) {
        many.push_back("s" + std::to_string(i));
    }
    const std::string bytes = FormatHistoryFile(many);
    const Strings back = ParseHistoryFile(bytes);
    ASSERT_EQ(back.size(), 50u);
    EXPECT_EQ(back.front(), "s0");
    EXPECT_EQ(back.back(), "s49");
    EXPECT_EQ(FormatHistoryFile({"a", "bc"}), std::string("a\0bc\0", 5));
}

class SearchHistoryTest : public StoreTest {
protected:
    // The process number in the directory's name keeps test programs running at the same time
    // apart. A null list means that no history has been read yet; the first test shows
    // AddToHistory starting from that state.
    void SetUp() override
    {
        StoreTest::SetUp();
        directory_ = std::filesystem::temp_directory_path() / ("tqe-history-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
        g_editor.paths.programDirectory = directory_.string() + "/";
        g_editor.lists.searchHistory = nullptr;
    }
    void TearDown() override
    {
        // The write failure is switched off and the directory's rights are given back before
        // remove_all, which could not delete the file from a directory without write permission.
        // This also covers a test that stopped halfway.
        DropHistory();
        testhooks::FailFileWritesAfter(-1);
        std::filesystem::permissions(directory_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(directory_);
        StoreTest::TearDown();
    }

    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look alike here.
    std::string FileBytes() const
    {
        std::ifstream in(directory_ / kHistoryFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFileBytes(const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next call reads it.
        std::ofstream(directory_ / kHistoryFileName, std::ios::binary) << bytes;
    }

    std::filesystem::path directory_;
};

// A missing file counts as an empty history. The second addition goes in front of the first, and
// the file is rewritten with both.
TEST_F(SearchHistoryTest, TheFirstAdditionWithoutAFileCreatesIt)
{
    EXPECT_TRUE(AddToHistory("one"));
    EXPECT_TRUE(AddToHistory("two"));
    EXPECT_EQ(FileBytes(), std::string("two\0one\0", 8));
}

TEST_F(SearchHistoryTest, AFileThatIsThereButCannotBeReadIsNotWrittenOver)
{
    // A directory under the file's name exists but gives no bytes, which tells an unreadable
    // history from a missing one. Treating both alike would replace a history that is merely out
    // of reach.
    std::filesystem::create_directory(directory_ / kHistoryFileName);  // there, but no file to read
    EXPECT_FALSE(AddToHistory("one"));
    EXPECT_TRUE(HistoryStrings().empty()) << "nothing was taken in to be written over it";
    EXPECT_TRUE(std::filesystem::is_directory(directory_ / kHistoryFileName));
}

TEST_F(SearchHistoryTest, RememberingMovesAStringToTheHeadOnce)
{
    // The reader keeps the duplicate "b". Remembering "b" then takes out both copies and puts one
    // at the head, giving b, a, c.
    WriteFileBytes(std::string("b\0a\0b\0c\0", 8));
    ASSERT_TRUE(ReloadHistory());
    EXPECT_EQ(HistoryStrings(), (Strings{"b", "a", "b", "c"})) << "read as the file has it";
    EXPECT_TRUE(RememberSearch("b"));
    EXPECT_EQ(HistoryStrings(), (Strings{"b", "a", "c"}));
    EXPECT_TRUE(RememberSearch("c"));
    EXPECT_EQ(FileBytes(), std::string("c\0b\0a\0", 6));
    DropHistory();
    // RememberSearch differs here from AddToHistory, which makes a history when there is none.
    EXPECT_FALSE(RememberSearch("x")) << "nothing is recorded while the history is absent";
    EXPECT_EQ(FileBytes(), std::string("c\0b\0a\0", 6)) << "dropping leaves the file alone";
}

TEST_F(SearchHistoryTest, FiftyAreStoredAndTheOldestIsGoneAfterTheNextReading)
{
    // An empty file gives the additions an empty history to begin with.
    WriteFileBytes("");
    for (int i = 0; i < 51; ++i) {
        ASSERT_TRUE(AddToHistory("s" + std::to_string(i)));
    }
    EXPECT_EQ(HistoryStrings().size(), 51u) << "the 51st stays in memory";
    // The file got the fifty newest, s50 down to s1. Reading it again replaces the 51 strings in
    // memory, and s0 is gone.
    ASSERT_TRUE(ReloadHistory());
    const Strings strings = HistoryStrings();
    ASSERT_EQ(strings.size(), 50u);
    EXPECT_EQ(strings.front(), "s50");
    EXPECT_EQ(strings.back(), "s1");
}

// The limit is the reader's: a string of 255 bytes would be dropped at the next reading, so it is
// refused on the way in.
TEST_F(SearchHistoryTest, AStringOf255BytesIsNotAdded)
{
    WriteFileBytes("");
    EXPECT_FALSE(AddToHistory(std::string(255, 'x')));
    EXPECT_TRUE(AddToHistory(std::string(254, 'x')));
    EXPECT_EQ(HistoryStrings(), Strings{std::string(254, 'x')});
}

TEST_F(SearchHistoryTest, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old("keep\0this\0", 10);
    WriteFileBytes(old);
    ASSERT_TRUE(ReloadHistory());
    testhooks::FailFileWritesAfter(3);  // the disk fills up inside the write
    EXPECT_FALSE(AddToHistory("new"));
    EXPECT_EQ(FileBytes(), old);
    // The old file must be the directory's only entry, so a partly written file under another name
    // would be counted too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_), {}), 1)
        << "no piece of the new file is left";
    EXPECT_EQ(HistoryStrings(), (Strings{"new", "keep", "this"})) << "the history in memory goes on";
    // Ends the forced failure, so that the next refusal can come only from the directory's rights.
    testhooks::FailFileWritesAfter(-1);
    if (geteuid() != 0) {  // the superuser writes into any directory
        // The file itself stays writable, and writing over it in place would still work. The
        // refusal shows that saving needs to create a new entry in the directory.
        std::filesystem::permissions(directory_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(AddToHistory("again"));
        EXPECT_EQ(FileBytes(), old) << "an unwritable directory";
    }
}

}  // namespace
