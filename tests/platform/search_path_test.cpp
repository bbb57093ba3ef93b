// Finding files by name: a normal file of one name, and the first directory
// of a list holding it, joined with one separator.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "platform/search_path.h"

namespace {

namespace fs = std::filesystem;

// Gives each test three empty directories, a, b and c, below a root of its own. The tests put
// TQE.HLP or other files where they need them and name the directories through Dir.
class SearchPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, so TearDown has to empty it for the next.
        root_ = fs::temp_directory_path() / ("tqe_search_" + std::to_string(getpid()));
        for (const char* dir : {"a", "b", "c"}) {
            fs::create_directories(root_ / dir);
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Dir(const char* name) const { return (root_ / name).string(); }
    // The file holds exactly one byte, which the size check in the FindFirst test relies on. The
    // temporary stream is closed at the end of the statement, so the file is complete on return.
    void Touch(const char* dir, const char* name) const { std::ofstream(root_ / dir / name) << "x"; }

    // Depending on control, list is a list of directories or the name of an environment variable
    // holding one. The result is copied out on failure too, so a test must look at the return code
    // before using found.
    APIRET Search(ULONG control, const std::string& list, std::string* found, ULONG length = 4097) const
    {
        std::string buffer(length, '\0');
        const APIRET rc = DosSearchPath(control, list.c_str(), "TQE.HLP", buffer.data(), length);
        *found = buffer.c_str();
        return rc;
    }

    fs::path root_;
};

TEST_F(SearchPath, FirstDirectoryHoldingANormalFileWins)
{
    Touch("b", "TQE.HLP");
    Touch("c", "TQE.HLP");
    fs::create_directory(root_ / "a" / "TQE.HLP");  // a directory of that name does not count
    std::string found;
    // The list reads a::b/:c. It passes over a, where the name is a directory, and the empty entry
    // between the colons, then stops at b although c holds the file as well.
    const std::string list = Dir("a") + "::" + Dir("b") + "/:" + Dir("c");
    ASSERT_EQ(Search(SEARCH_PATH, list, &found), NO_ERROR);
    EXPECT_EQ(found, Dir("b") + "/TQE.HLP") << "one separator, also after a trailing one";

    // The size of the found path leaves out the terminator, so this buffer is exactly one byte too
    // short.
    EXPECT_EQ(Search(SEARCH_PATH, list, &found, static_cast<ULONG>(found.size())), ERROR_BUFFER_OVERFLOW)
        << "the terminator must fit as well";
    EXPECT_EQ(Search(SEARCH_PATH, Dir("a"), &found), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Search(SEARCH_PATH, "", &found), ERROR_FILE_NOT_FOUND);
}

TEST_F(SearchPath, EnvironmentVariableNamesTheList)
{
    Touch("c", "TQE.HLP");
    setenv("TQE_SEARCH_TEST", (Dir("a") + ":" + Dir("c")).c_str(), 1);
    std::string found;
    ASSERT_EQ(Search(SEARCH_ENVIRONMENT, "TQE_SEARCH_TEST", &found), NO_ERROR);
    EXPECT_EQ(found, Dir("c") + "/TQE.HLP");
    // Unsetting the variable lets the same name be asked again for the other error, and keeps it
    // from later tests.
    unsetenv("TQE_SEARCH_TEST");
    EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "TQE_SEARCH_TEST", &found), ERROR_ENVVAR_NOT_FOUND);
}

TEST_F(SearchPath, FindFirstSeesOnlyNormalFiles)
{
    Touch("a", "x.txt");
    FILEFINDBUF3 found{};
    HDIR dir = HDIR_CREATE;
    ULONG count = 1;
    const std::string file = Dir("a") + "/x.txt";
    ASSERT_EQ(DosFindFirst(file.c_str(), &dir, 0, &found, sizeof found, &count, 1), NO_ERROR);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(found.achName, "x.txt");
    EXPECT_EQ(found.cbFile, 1u);
    EXPECT_EQ(DosFindClose(dir), NO_ERROR);

    // A null result buffer of size 0 turns the call into a plain test for existence; a directory
    // is reported just like a missing name.
    EXPECT_EQ(DosFindFirst(Dir("a").c_str(), &dir, 0, nullptr, 0, &count, 1), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindFirst((Dir("a") + "/missing").c_str(), &dir, 0, nullptr, 0, &count, 1),
              ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0u);
}

}  // namespace
