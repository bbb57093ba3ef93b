// Edit retrieve through the real editor: each command's change undone in one
// step, an inserted line taken back without the older edit below it, and
// the journal left recording whatever way the undo ends.
#include "editing/blocks.h"
#include "editing/edit_retrieve.h"
#include "editing/line_breaking.h"
#include "editing/line_operations.h"
#include "core/mark.h"
#include "editing_fixture.h"
#include "store/line_index.h"
#include "store/ptr_list.h"
#include "store/undo_hooks.h"
#include "store/undo_journal.h"

namespace {

constexpr ULONG kUndoFailedMessage = 18;

class UndoTest : public LineEditingTest {
protected:
    void TearDown() override
    {
        // The journal's records are pool blocks: they go before the pool.
        DropUndoJournal();
        LineEditingTest::TearDown();
    }

    // Types over line `line` and moves off it, as leaving a typed line does.
    static void Retype(int line, const std::string& bytes)
    {
        PlaceCursor(line, 0);
        TypeOver(bytes);
        ASSERT_TRUE(CommitLine());
    }

    static std::int32_t JournalCount() { return UndoJournal() == nullptr ? 0 : UndoJournal()->count; }
    // The 1-based line number at the head of the jump list, or 0.
    static std::int32_t NewestJump()
    {
        const PtrList* jumps = g_editor.lists.jumpList;
        if (jumps == nullptr || jumps->head == nullptr) {
            return 0;
        }
        std::int32_t index = 0;  // kept 0-based
        std::memcpy(&index, jumps->head->data, sizeof index);
        return index + 1;
    }
    static bool UndoOffered() { return WinSendMsg(g_editor.windows.edit, MLM_QUERYUNDO, 0, 0) != 0; }
    static int BoxesShown() { return static_cast<int>(testhooks::MessageBoxCalls().size()); }
};

TEST_F(UndoTest, EnterInMidLineIsTakenBackInOneRetrieve)
{
    Open({"first", "split here", "last"});
    g_editor.flags.insertMode = true;
    PlaceCursor(1, 5);
    NewLine();
    ASSERT_EQ(Text(), (Lines{"first", "split", " here", "last"}));

    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"first", "split here", "last"}));
    EXPECT_EQ(JournalCount(), 0);
    EXPECT_FALSE(UndoOffered()) << "the journal went with its last group";
}

TEST_F(UndoTest, EachRetrieveUndoesOnlyTheNewestStep)
{
    Open({"a", "b", "c"});
    Retype(0, "A");
    Retype(2, "C");
    ASSERT_TRUE(UndoOffered());

    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"A", "b", "c"}));
    EXPECT_EQ(CurrentLineIndex(), 0) << "at the line the next retrieve changes";
    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"a", "b", "c"}));
    EXPECT_EQ(NewestJump(), 3) << "the lines put back are not jumps";
    Retype(1, "B");
    EXPECT_EQ(NewestJump(), 2) << "the jump list follows edits again";
}

TEST_F(UndoTest, ABlockDeleteOverSeveralLinesIsOneStep)
{
    g_editor.flags.boxMode = false;  // the flags outlive a test in one process
    Open({"keep", "one two", "three", "four five", "tail"});
    Retype(0, "kept");
    PlaceCursor(3, 4);
    g_editor.mark = MarkState{1, 3, 3, 4};
    g_editor.flags.markActive = true;
    BlockDelete();
    Settle();
    ASSERT_EQ(Text(), (Lines{"kept", "one five", "tail"}));

    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"kept", "one two", "three", "four five", "tail"}))
        << "the edit before the block stays";
}

// A change of many lines bracketed as one group, as a replace-all makes it.
TEST_F(UndoTest, TenLinesChangedInOneGroupComeBackInOneRetrieve)
{
    Lines before;
    for (int i = 0; i < 12; ++i) {
        before.push_back("line " + std::to_string(i));
    }
    Open(before);
    Retype(11, "older edit");
    BeginUndoGroup();
    for (int i = 0; i < 10; ++i) {
        Retype(i, "replaced " + std::to_string(i));
    }
    EndUndoGroup();
    Retype(10, "newer edit");

    UndoLastGroup();  // the newer edit
    UndoLastGroup();  // the group
    Lines expected = before;
    expected[11] = "older edit";
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(JournalCount(), 1);
}

// The retrieve ends on the line of the older edit: the restored line must
// reach the text before that line is checked out.
TEST_F(UndoTest, ADeletedLineComesBackBeforeTheCursorMovesOn)
{
    Open({"a", "gone", "c"});
    Retype(0, "A");
    PlaceCursor(1, 0);
    DeleteCursorLine();
    ASSERT_EQ(Text(), (Lines{"A", "c"}));

    UndoLastGroup();
    EXPECT_EQ(CurrentLineIndex(), 0);
    EXPECT_EQ(Text(), (Lines{"A", "gone", "c"}));
    EXPECT_EQ(JournalCount(), 1) << "the undo recorded nothing of its own";
}

// An inserted line is undone alone: the edit of the line above, made just
// before, is an older step and stays.  The line's text is a step of its
// own after its insertion.
TEST_F(UndoTest, AnInsertedOrPastedLineLeavesTheOlderEditBelowIt)
{
    const struct {
        const char* name;
        void (*insert)();
    } cases[] = {
        {"insert line", [] { InsertEmptyLine(); TypeOver("new"); }},
        {"paste line", PasteDeletedLine},
    };
    Open({"zero", "one", "two", "three"});
    PlaceCursor(3, 0);
    DeleteCursorLine();  // "three" fills the line clipboard
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Retype(1, "ONE");
        PlaceCursor(2, 0);
        c.insert();
        ASSERT_EQ(Text().size(), 4u);
        ASSERT_NE(Text()[2], "");

        UndoLastGroup();
        EXPECT_EQ(Text(), (Lines{"zero", "ONE", "", "two"}));
        UndoLastGroup();
        EXPECT_EQ(Text(), (Lines{"zero", "ONE", "two"}));
        UndoLastGroup();
        EXPECT_EQ(Text(), (Lines{"zero", "one", "two"}));
    }
}

TEST_F(UndoTest, RetrieveWithNothingToUndoChangesNothing)
{
    Open({"a", "b"});
    ASSERT_FALSE(UndoOffered());
    const int boxes = BoxesShown();
    UndoLastGroup();
    EXPECT_EQ(Text(), (Lines{"a", "b"}));
    EXPECT_EQ(BoxesShown(), boxes);
    Retype(1, "B");
    EXPECT_EQ(JournalCount(), 1) << "recording works as before";
}

TEST_F(UndoTest, RecordsOutsideTheTextFailAndChangeNothing)
{
    Open({"a", "b"});
    const struct {
        const char* name;
        int kind;
        std::int32_t line;
    } cases[] = {
        {"deleted line past the open line", kUndoLineDeleted, 3},
        {"inserted line at the open line", kUndoLineInserted, 2},
        {"changed line past the open line", kUndoLineChanged, 3},
        {"changed line before the first", kUndoLineChanged, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RecordUndo(c.kind, c.line, LineEntry{0, 1, "x"}), UndoTake::Taken);
        EXPECT_FALSE(ApplyUndoRecord(0, UndoJournal()));
        EXPECT_EQ(Text(), (Lines{"a", "b"}));
    }
    EXPECT_FALSE(ApplyUndoRecord(JournalCount(), UndoJournal())) << "no such record";
}

TEST_F(UndoTest, AFailedRetrieveSaysSoAndLeavesRecordingOn)
{
    Open({"a", "b"});
    Retype(0, "A");
    RecordUndo(kUndoLineChanged, 40, LineEntry{0, 1, "x"});
    const int boxes = BoxesShown();

    UndoLastGroup();
    ASSERT_EQ(BoxesShown(), boxes + 1);
    char text[256] = {};
    WinLoadMessage(NULLHANDLE, NULLHANDLE, kUndoFailedMessage, sizeof text, text);
    EXPECT_EQ(testhooks::MessageBoxCalls().back().text, text);
    EXPECT_EQ(JournalCount(), 2) << "the record that failed is kept";
    Retype(1, "B");
    EXPECT_EQ(JournalCount(), 3) << "recording resumed";
}

}  // namespace
