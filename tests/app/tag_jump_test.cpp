// Tag jump and function reference through the running editor: to the file
// this copy edits, and to the file another running copy edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "running_editor.h"
#include "../platform/peer_copy.h"
#include "core/editor_state.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks_copies.h"
#include "platform/testing/test_hooks_programs.h"
#include "search/keyword_help.h"
#include "search/tag_jump.h"
#include "store/line_buffer.h"
#include "view/view_geometry.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram =
    "int main(void)\r\n"
    "{\r\n"
    "    print_line(3);\r\n"
    "    return 0;\r\n"
    "}\r\n"
    "void print_line(int n)\r\n"
    "{\r\n"
    "}\r\n";

class TagJumps : public RunningEditor {
protected:
    std::int32_t CursorLine() const { return g_editor.view.topLine + g_editor.view.cursorRow; }
    std::int32_t CursorByte() const { return g_editor.view.leftColumn + g_editor.view.cursorColumn; }

    // Types `text` on a new first line and leaves the cursor at its column
    // `column`, the way a user puts the cursor on a message.
    void PutLineOnTop(const std::string& text, int column)
    {
        PlaceCursor(0, 0);
        for (std::size_t k = 0; k < text.size(); ++k) {
            // A double-byte character is one key: lead byte low, trail byte high.
            USHORT character = static_cast<unsigned char>(text[k]);
            if (IsLeadByte(static_cast<unsigned char>(text[k])) && k + 1 < text.size()) {
                character |= static_cast<USHORT>(static_cast<unsigned char>(text[++k]) << 8);
            }
            WinSendMsg(g_editor.windows.edit, WM_CHAR, MPFROM2SHORT(KC_CHAR, 1), MPFROM2SHORT(character, 0));
        }
        WinSendMsg(g_editor.windows.edit, WM_CHAR, MPFROM2SHORT(KC_CHAR | KC_VIRTUALKEY, 1),
                   MPFROM2SHORT(0x0D, VK_NEWLINE));
        PlaceCursor(0, column);
    }
};

TEST_F(TagJumps, AMessageNamingTheFileThisCopyEditsMovesItsCursor)
{
    ASSERT_TRUE(StartOnFile("main.c", kProgram));
    PutLineOnTop("main.c:7:5: error: expected", 0);
    TagJump();
    Settle();
    EXPECT_EQ(CursorLine(), 6);
    EXPECT_EQ(CursorByte(), 4);
}

TEST_F(TagJumps, TheEditorsOwnFormsToo)
{
    ASSERT_TRUE(StartOnFile("main.c", kProgram));
    PutLineOnTop("main.c 4:2 here", 3);
    TagJump();
    Settle();
    EXPECT_EQ(CursorLine(), 3);
    EXPECT_EQ(CursorByte(), 1);
}

TEST_F(TagJumps, AFunctionReferenceFindsTheNameInTheTagFile)
{
    ASSERT_TRUE(StartOnFile("main.c", kProgram));
    const std::string path = (scratch_ / "main.c").string();
    WriteFile("TQEFUNC.TAG", path + " 1 main\r\n" + path + " 6 print_line\r\n");
    PlaceCursor(2, 8);  // inside print_line(3)
    FunctionReference();
    Settle();
    EXPECT_EQ(CursorLine(), 5);
    EXPECT_EQ(CursorByte(), 0);
}

TEST_F(TagJumps, NothingHappensForALineThatNamesNoFile)
{
    ASSERT_TRUE(StartOnFile("main.c", kProgram));
    PutLineOnTop("nothere.c:3: error", 0);
    TagJump();
    Settle();
    EXPECT_EQ(CursorLine(), 0);
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), 0u) << "a failed jump says nothing";
}

TEST_F(TagJumps, AJumpToTheFileAnotherCopyEditsMovesThatCopy)
{
    const fs::path runtime = scratch_ / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    testhooks::UseRuntimeDirectory(runtime.string());
    const fs::path work = scratch_ / "other dir";
    fs::create_directories(work);
    std::ofstream(work / "notes.txt") << "zero\r\none\r\ntwo\r\nthree\r\n";
    PeerCopy peer(runtime, work, "notes.txt");
    ASSERT_TRUE(peer.Ready());

    ASSERT_TRUE(StartOnFile("build.log", "make: *** [all] Error 1\r\n"));
    // The copy is told the path as this copy sees it, through a link and a
    // "..": paths are compared as the files they name.
    fs::create_directory_symlink(work, scratch_ / "link");
    PutLineOnTop((scratch_ / "link" / ".." / "other dir" / "notes.txt").string() + ":3:2: note", 0);
    TagJump();
    EXPECT_EQ(peer.AwaitLine("edit 1069 "), "edit 1069 2 1");
    EXPECT_EQ(peer.AwaitLine("moved "), "moved 2");
    EXPECT_EQ(CursorLine(), 0) << "this copy stays where it is";
    testhooks::UseRuntimeDirectory("");
}

TEST_F(TagJumps, AJumpToAFileNoCopyEditsStartsANewCopyOnItWithoutAShell)
{
    ASSERT_TRUE(StartOnFile("main.c", kProgram));
    // Blanks, a Japanese name ending in 0x5C and shell characters: one argument.
    const fs::path dir = scratch_ / "a dir" / "\xe8\xa1\xa8";
    fs::create_directories(dir);
    const fs::path target = dir / "a;touch x;.h";
    std::ofstream(target) << "one\ntwo\nthree\nfour\n";
    testhooks::RecordSpawns(true);
    // The line as the editor holds it: CP932 (表 is 0x95 0x5C).
    PutLineOnTop((scratch_ / "a dir").string() + "/\x95\x5C/a;touch x;.h:4: warning", 0);
    TagJump();
    const std::vector<testhooks::SpawnCall> calls = testhooks::SpawnCalls();
    testhooks::RecordSpawns(false);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].argv.size(), 3u);
    EXPECT_EQ(fs::path(calls[0].argv[0]).filename(), "tqe");
    EXPECT_EQ(calls[0].argv[1], target.string());
    EXPECT_EQ(calls[0].argv[2], "3:0");
    EXPECT_EQ(calls[0].workingDirectory, fs::current_path().string());
    EXPECT_FALSE(fs::exists(scratch_ / "x")) << "nothing ran the name through a shell";
}

TEST_F(TagJumps, KeywordHelpStartsTheViewerWithTheWordWithoutWaiting)
{
    // The index installed beside the program sends every word to the manual.
    fs::copy_file(fs::path(BuildDirectory()) / "EPMKWHLP.NDX", scratch_ / "EPMKWHLP.NDX");
    unsetenv("BOOKSHELF");
    ASSERT_TRUE(StartOnFile("main.c", "    printf(\"%d\\n\", n);\r\n"));
    testhooks::RecordSpawns(true);
    PlaceCursor(0, 6);
    KeywordHelp();
    PlaceCursor(0, 2);  // on a blank: nothing
    KeywordHelp();
    const std::vector<testhooks::SpawnCall> calls = testhooks::SpawnCalls();
    testhooks::RecordSpawns(false);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(fs::path(calls[0].argv.at(0)).filename(), "tqe-view");
    EXPECT_EQ(std::vector<std::string>(calls[0].argv.begin() + 1, calls[0].argv.end()),
              (std::vector<std::string>{"man", "printf"}));
}

}  // namespace
