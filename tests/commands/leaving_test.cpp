// Saving and leaving: save and exit leaves only when the text is safe,
// discard offers to save any change (a line being typed included) and stays
// when the edit window answers that the user may not go on.  The edit
// window is watched: its save question is answered from the row and the
// request to end is noted instead of carried out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/user_messages.h"
#include "commands/shell_commands.h"
#include "editor_with_keys.h"
#include "platform/testing/test_hooks.h"
#include "store/document_title.h"

namespace {

const std::string kModifiedMarker = " (\x8D\x58\x90\x56\x97\x76)";

struct EditWindowWatch {
    static inline PFNWP previous = nullptr;
    static inline MRESULT saveAnswer = 1;
    static inline bool asked = false;
    static inline bool quit = false;

    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == UM_QUERYSAVE) {
            asked = true;
            return saveAnswer;
        }
        if (msg == WM_QUIT) {
            quit = true;
            return 1;
        }
        return previous(hwnd, msg, mp1, mp2);
    }
};

enum class Before { Unmodified, LineBeingTyped, Modified, ModifiedUnwritable, ModifiedUntitled };

struct LeavingCase {
    const char* name;
    Before before;
    CommandId command;
    MRESULT saveAnswer;
    bool asked;
    bool quit;
    bool saved;            // the file holds the change
    bool modifiedAfter;
};

void PrintTo(const LeavingCase& row, std::ostream* out) { *out << row.name; }

const LeavingCase kCases[] = {
    {"SaveAndExitOfAnUnmodifiedTextLeaves", Before::Unmodified, cmd::kSaveAndExit, 1, false, true, false, false},
    {"SaveAndExitSavesATypedLineThenLeaves", Before::LineBeingTyped, cmd::kSaveAndExit, 1, false, true, true,
     false},
    {"SaveAndExitSavesThenLeaves", Before::Modified, cmd::kSaveAndExit, 1, false, true, true, false},
    {"SaveAndExitStaysWhenTheFileCannotBeWritten", Before::ModifiedUnwritable, cmd::kSaveAndExit, 1, false,
     false, false, true},
    {"SaveAndExitStaysWhenNoNameIsGiven", Before::ModifiedUntitled, cmd::kSaveAndExit, 1, false, false, false,
     true},
    {"DiscardOfAnUnmodifiedTextLeaves", Before::Unmodified, cmd::kDiscard, 0, false, true, false, false},
    {"DiscardAsksAndLeaves", Before::Modified, cmd::kDiscard, 1, true, true, false, true},
    {"DiscardAsksAndStaysWhenTheUserMayNotGoOn", Before::Modified, cmd::kDiscard, 0, true, false, false, true},
    {"DiscardAsksForALineBeingTyped", Before::LineBeingTyped, cmd::kDiscard, 0, true, false, false, false},
    {"SaveSavesAndStays", Before::Modified, cmd::kSave, 1, false, false, true, false},
    {"SaveOfAnUnwritableFileKeepsTheChange", Before::ModifiedUnwritable, cmd::kSave, 1, false, false, false,
     true},
};

class Leaving : public EditorWithKeys, public ::testing::WithParamInterface<LeavingCase> {
protected:
    void SetUp() override
    {
        EditorWithKeys::SetUp();
        testhooks::ScriptFileDialogs(true);  // a name dialog is cancelled
        EditWindowWatch::previous = WinSubclassWindow(g_editor.windows.edit, EditWindowWatch::Proc);
        EditWindowWatch::asked = false;
        EditWindowWatch::quit = false;
    }

    // The shut-down's own WM_QUIT reaches the edit window, which lets the
    // text go.
    void TearDown() override
    {
        WinSubclassWindow(g_editor.windows.edit, EditWindowWatch::previous);
        EditorWithKeys::TearDown();
    }

    std::string FileBytes() const
    {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_P(Leaving, Row)
{
    const LeavingCase& row = GetParam();
    const std::string original = FileBytes();
    if (row.before != Before::Unmodified) {
        TypeIntoCurrentLine("changed");
        MarkTitleModified();  // as the key that made the change does
        if (row.before != Before::LineBeingTyped) {
            ASSERT_TRUE(CommitLine());
            ASSERT_TRUE(g_editor.text.documentModified);
        }
    }
    if (row.before == Before::ModifiedUnwritable) {
        g_editor.paths.currentFileName = (scratch_ / "no-such-folder" / "keys.txt").string();
    } else if (row.before == Before::ModifiedUntitled) {
        g_editor.paths.currentFileName.clear();
    }
    EditWindowWatch::saveAnswer = row.saveAnswer;

    EXPECT_TRUE(RunCommand(row.command));

    EXPECT_EQ(EditWindowWatch::asked, row.asked);
    EXPECT_EQ(EditWindowWatch::quit, row.quit);
    const std::string changed = "changed" + original.substr(original.find("\r\n"));
    EXPECT_EQ(FileBytes(), row.saved ? changed + "\x1A" : original);
    EXPECT_EQ(g_editor.text.documentModified, row.modifiedAfter);
    const bool marked = FrameTitle().find(kModifiedMarker) != std::string::npos;
    EXPECT_EQ(marked, row.before != Before::Unmodified && !row.saved) << "only a save takes the marker away";
}

INSTANTIATE_TEST_SUITE_P(Commands, Leaving, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return info.param.name; });

// Without a watch: the edit window saves the settings, lets the text go and
// asks the frame to end the message loop.
class RealLeaving : public EditorWithKeys {};

TEST_F(RealLeaving, SaveAndExitEndsTheMessageLoop)
{
    EXPECT_TRUE(RunCommand(cmd::kSaveAndExit));
    EXPECT_EQ(g_editor.text.lines, nullptr) << "the text store was released";
    QMSG quit{};
    ASSERT_TRUE(WinPeekMsg(g_editor.windows.hab, &quit, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(quit.hwnd, g_editor.windows.frame);
}

}  // namespace
