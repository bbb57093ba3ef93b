// Where the editor looks for its files: one separator between directory and
// name whatever the directory looks like, and never the current directory
// for the program's own files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/directories.h"
#include "core/editor_state.h"

namespace {

// The path the program was started with, the path of the real executable, and the directory
// expected from the two.
struct ProgramDirectoryCase {
    const char* programPath;
    const char* executablePath;
    const char* expected;
};

TEST(ProgramDirectory, IsTheExecutablesDirectoryWithOneTrailingSeparator)
{
    // A path with a directory part wins over the executable's path. With neither to go by, the
    // result is empty.
    const ProgramDirectoryCase cases[] = {
        {"/usr/local/lib/tessera/tqe", "/elsewhere/tqe", "/usr/local/lib/tessera/"},
        {"/tqe", "/elsewhere/tqe", "/"},
        // A bare name never means the current directory: the real
        // executable's place is taken instead.
        {"tqe", "/opt/tessera/tqe", "/opt/tessera/"},
        {"tqe", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramDirectoryOf(c.programPath, c.executablePath), c.expected) << c.programPath;
    }
}

TEST(ProgramDirPath, JoinsWithExactlyOneSeparator)
{
    EXPECT_EQ(JoinPath("/", "TQE.INI"), "/TQE.INI");
    EXPECT_EQ(JoinPath("/opt/tessera/", "TQE.INI"), "/opt/tessera/TQE.INI");
    EXPECT_EQ(JoinPath("/home/u", "TQE.INI"), "/home/u/TQE.INI");
    // An empty directory adds no separator, as that would turn the name into a path at the root.
    EXPECT_EQ(JoinPath("", "TQE.INI"), "TQE.INI");

    g_editor.paths.programDirectory = "/";
    EXPECT_EQ(ProgramDirPath("KEY.CFG"), "/KEY.CFG");
    // The editor state is global, so the directory is cleared for the tests that follow.
    g_editor.paths.programDirectory.clear();
}

// The current directory belongs to the whole process. It is saved before each test and restored
// afterwards, even when an assertion ends the test early.
class StartDirectory : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr); }
    void TearDown() override { ASSERT_EQ(chdir(saved_), 0); }
    char saved_[PATH_MAX] = {};
};

TEST_F(StartDirectory, AtTheRootIsOneSeparator)
{
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(QueryStartDirectory(), "/");
    EXPECT_EQ(JoinPath(QueryStartDirectory(), "TBAR.CFG"), "/TBAR.CFG");
}

TEST_F(StartDirectory, ElsewhereIsTheAbsolutePathWithoutTrailingSeparator)
{
    // The process id keeps test runs at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tqe-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The current directory is reported with symbolic links resolved, so the expected path must be
    // resolved too, in case the temporary directory is reached through a link.
    const std::string expected = std::filesystem::canonical(dir).string();
    EXPECT_EQ(QueryStartDirectory(), expected);
    // Leaves the directory before it is removed, so that the process does not stand in a deleted
    // one.
    ASSERT_EQ(chdir(saved_), 0);
    std::filesystem::remove(dir);
}

struct UserFolderCase {
    const char* configHome;  // null: unset
    const char* home;
    const char* expected;
};

TEST(UserSettingsDirectory, FollowsXdgConfigHomeElseHome)
{
    // An empty XDG_CONFIG_HOME counts as unset. "/cfg" and "/cfg/" lead to the same folder with
    // single separators, and without either variable the result is empty.
    const UserFolderCase cases[] = {
        {"/cfg", "/home/u", "/cfg/tessera/"},
        {"/cfg/", "/home/u", "/cfg/tessera/"},
        {nullptr, "/home/u", "/home/u/.config/tessera/"},
        {"", "/home/u", "/home/u/.config/tessera/"},
        // A relative value is no base directory at all.
        {"rel/cfg", "/home/u", "/home/u/.config/tessera/"},
        {nullptr, nullptr, ""},
    };
    const char* savedHome = std::getenv("HOME");
    // Copies the value, because the setenv calls below may invalidate the pointer from getenv.
    // Afterwards savedHome just tells whether HOME was set.
    const std::string home = savedHome ? savedHome : "";
    for (const auto& c : cases) {
        c.configHome ? setenv("XDG_CONFIG_HOME", c.configHome, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(UserSettingsDirectory(), c.expected) << (c.configHome ? c.configHome : "(unset)");
    }
    unsetenv("XDG_CONFIG_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
