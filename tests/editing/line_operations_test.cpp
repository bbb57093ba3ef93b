// Delete line, insert line and paste line through the running editor: the
// cursor line is the one deleted, the line clipboard keeps the last
// non-empty deleted line, the open line is never removed.
#include <string>

#include "editing/line_operations.h"
#include "editing_fixture.h"
#include "platform/testing/test_hooks_memory.h"
#include "store/line_index.h"
#include "store/memory_pool.h"

namespace {

// Holds every pool block of `smallest` bytes or more while it lives, so
// that a larger request finds no room.
class PoolSqueeze {
public:
    // The system gives no new object meanwhile, so the pool is full once
    // its objects are.
    explicit PoolSqueeze(std::uint32_t smallest)
    {
        testhooks::RefuseMemoryObjects(65535);
        for (std::uint32_t size = 1u << 20; size >= smallest; size /= 2) {
            while (void* block = PoolAlloc(size)) {
                blocks_.push_back(block);
            }
        }
    }
    ~PoolSqueeze()
    {
        for (void* block : blocks_) {
            PoolFree(block);
        }
        testhooks::RefuseMemoryObjects(0);
    }
    PoolSqueeze(const PoolSqueeze&) = delete;
    PoolSqueeze& operator=(const PoolSqueeze&) = delete;

private:
    std::vector<void*> blocks_;
};

class LineCommands : public LineEditTable {};

TEST_P(LineCommands, Row) { RunRow(); }

INSTANTIATE_TEST_SUITE_P(Lines, LineCommands, ::testing::Values(
    LineEditCase{"DeleteFirst", {"A", "B", "C"}, 0, 0, DeleteCursorLine, {"B", "C"}, 0, 0},
    LineEditCase{"DeleteKeepsTheColumn", {"abc", "defg", "h"}, 1, 2, DeleteCursorLine, {"abc", "h"}, 1, 2},
    LineEditCase{"DeleteTheLast", {"A", "B"}, 1, 1, DeleteCursorLine, {"A"}, 1, 1},
    LineEditCase{"DeleteOnTheOpenLine", {"A"}, 1, 0, DeleteCursorLine, {"A"}, 1, 0},
    LineEditCase{"InsertAbove", {"A", "B"}, 1, 1, InsertEmptyLine, {"A", "", "B"}, 1, 1},
    LineEditCase{"InsertNothingOnTheOpenLine", {"A"}, 1, 0, InsertEmptyLine, {"A"}, 1, 0}));

class LineClipboardUse : public LineEditingTest {};

TEST_F(LineClipboardUse, DeleteKeepsTheLineForPaste)
{
    Open({"abc", "", "d"});
    PlaceCursor(0, 0);
    DeleteCursorLine();
    EXPECT_EQ(LineClipboard(), "abc");
    DeleteCursorLine();  // the empty line
    EXPECT_EQ(LineClipboard(), "abc") << "an empty line leaves the clipboard";
    PasteDeletedLine();
    Settle();
    EXPECT_EQ(Text(), (Lines{"abc", "d"}));
    EXPECT_EQ(CurrentLineIndex(), 0);
}

TEST_F(LineClipboardUse, DeleteTakesTheTypedText)
{
    Open({"abc", "B"});
    PlaceCursor(0, 0);
    TypeOver("xyz");
    DeleteCursorLine();
    Settle();
    EXPECT_EQ(LineClipboard(), "xyz");
    EXPECT_EQ(Text(), (Lines{"B"}));
}

TEST_F(LineClipboardUse, TheOpenLineKeepsItsTextAndGivesACopy)
{
    Open({"A"});
    PlaceCursor(1, 0);
    TypeOver("xy");
    DeleteCursorLine();
    Settle();
    EXPECT_EQ(LineClipboard(), "xy");
    EXPECT_EQ(Text(), (Lines{"A"}));
    EXPECT_EQ(BufferText(), "xy");
    // Paste on the open line replaces its text in place.
    PlaceCursor(0, 0);
    DeleteCursorLine();
    PasteDeletedLine();
    EXPECT_EQ(BufferText(), "A");
}

TEST_F(LineClipboardUse, ALineThatFindsNoRoomLeavesTheTextAlone)
{
    Open({"abc", "def"});
    PlaceCursor(0, 0);
    DeleteCursorLine();
    // The index is full: the next insert must grow it.
    LineIndex* index = g_editor.text.lines;
    while (index->count.load() + 1 < index->capacity) {
        ASSERT_EQ(LineIndexInsert(index, index->count.load()), 1);
    }
    index->inserted = 0;
    const std::int32_t count = index->count.load();
    {
        const PoolSqueeze squeeze(4096);
        PasteDeletedLine();
        InsertEmptyLine();
        Settle();
        EXPECT_EQ(index->count.load(), count);
        EXPECT_EQ(BufferText(), "def") << "the cursor line is not overwritten";
    }
    EXPECT_EQ(CommittedLine(0), "def");
}

TEST_F(LineClipboardUse, InsertKeepsTheTypedTextOnItsLine)
{
    Open({"A", "B"});
    PlaceCursor(1, 0);
    TypeOver("Bq");
    InsertEmptyLine();
    Settle();
    EXPECT_EQ(BufferText(), "");
    EXPECT_EQ(Text(), (Lines{"A", "", "Bq"}));
    EXPECT_EQ(CurrentLineIndex(), 1);
}

}  // namespace
