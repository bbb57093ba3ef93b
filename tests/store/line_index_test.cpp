/*
 * Checks a line index directly: which positions a change accepts, when the array grows and by how
 * much, who releases texts and arrays, how a jump list follows edits, and what a reader sees while
 * another thread appends. The fixture builds an index of pool texts, and the tests read it back as
 * strings, comparing it with a table or a plain vector. Entries 0 to count - 1 are the lines, and
 * entries[count] is the open line, so the array needs one slot more than there are lines. Changes
 * also touch the shared editor state, which several cases reset before acting.
 */
#include "store/line_index.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "store/ptr_list.h"
#include "store/text_store_lock.h"
#include "store/undo_journal.h"
#include "store_fixture.h"

namespace {

class LineIndexTest : public StoreTest {
protected:
    void TearDown() override
    {
        // The index and the jump list go before the base fixture is torn down. Drop is harmless
        // when a test made no index or has dropped it already.
        Drop();
        PtrListDestroy(g_editor.lists.jumpList, 1);
        g_editor.lists.jumpList = nullptr;
        StoreTest::TearDown();
    }

    // An index of typed lines (pool copies) with an empty open line.
    void Make(const std::vector<std::string>& lines, std::int32_t capacity = 1000)
    {
        // Releases the index of the previous case, so that a test can call Make once per table
        // row.
        Drop();
        index_ = LineIndexInit(capacity);
        ASSERT_NE(index_, nullptr);
        for (const std::string& line : lines) {
            ASSERT_EQ(LineIndexAppend(index_, Typed(line)), 1);
        }
    }
    // Clear comes first because it releases the texts the index owns. Destroy on its own leaves
    // them allocated, which the copy test relies on.
    void Drop()
    {
        if (index_ != nullptr) {
            LineIndexClear(index_);
            LineIndexDestroy(index_, 1);
            index_ = nullptr;
        }
    }

    // The block comes from the pool and owned is 1, so clearing the index releases it. The text
    // has no terminating zero and its length is held in 16 bits, so it must stay below 65536
    // characters.
    static LineEntry Typed(const std::string& text)
    {
        auto* block = static_cast<char*>(PoolAlloc(text.size()));
        std::memcpy(block, text.data(), text.size());
        return {1, static_cast<std::uint16_t>(text.size()), block};
    }
    // Reads a null text as an empty string, so a comparison of strings cannot tell whether an
    // entry is in its proper empty state. IsEmptyLine checks that.
    static std::string Text(const LineEntry& entry)
    {
        return entry.text == nullptr ? std::string() : std::string(entry.text, entry.length);
    }
    // The state of a line nothing was typed on: no text, yet marked as owned.
    static bool IsEmptyLine(const LineEntry& entry)
    {
        return entry.owned == 1 && entry.length == 0 && entry.text == nullptr;
    }
    // Stops before entries[count], so tests have to check the open line separately.
    static std::vector<std::string> Lines(const LineIndex* index)
    {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < index->count; ++i) {
            lines.push_back(Text(index->entries[i]));
        }
        return lines;
    }
    // Overwrites the list pointer without releasing a list already there. A test that calls it in
    // a loop destroys the old list first.
    static void SetJumpList(const std::vector<std::int32_t>& lines)
    {
        g_editor.lists.jumpList = PtrListInit(1);
        for (std::int32_t line : lines) {
            PtrListAdd(g_editor.lists.jumpList, NumberBlock(line), kPtrListAppend);
        }
    }
    static std::vector<std::int32_t> JumpLines()
    {
        std::vector<std::int32_t> lines;
        for (PtrNode* node = g_editor.lists.jumpList->head; node; node = node->next) {
            lines.push_back(NumberIn(node->data));
        }
        return lines;
    }

    LineIndex* index_ = nullptr;
};

const std::vector<std::string> kAbc = {"a", "b", "c"};

TEST_F(LineIndexTest, InsertPutsAnEmptyLineBeforeLineAAndTheOpenLineKeepsItsText)
{
    const struct {
        std::int32_t at;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"", "a", "b", "c"}},
        {1, {"a", "", "b", "c"}},
        {3, {"a", "b", "c", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Make(kAbc);
        // Slot 3 is the open line of a three-line index. With a text in it, the test can see it
        // move to slot 4, even when the insert is at 3 itself.
        index_->entries[3] = Typed("typed");
        g_editor.text.documentModified = false;

        ASSERT_EQ(LineIndexInsert(index_, c.at), 1);
        EXPECT_EQ(Lines(index_), c.lines);
        EXPECT_TRUE(IsEmptyLine(index_->entries[c.at]));
        EXPECT_EQ(Text(index_->entries[4]), "typed");
        EXPECT_EQ(index_->inserted, 1u);
        EXPECT_TRUE(g_editor.text.documentModified);
    }
}

TEST_F(LineIndexTest, DeleteMovesTheLinesAfterAAndTheOpenLineDownAndReleasesTheText)
{
    const struct {
        std::int32_t at;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"b", "c"}},
        {1, {"a", "c"}},
        {2, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Make(kAbc);
        index_->entries[3] = Typed("typed");
        g_editor.text.documentModified = false;
        // Copied before the delete, because the lines that follow move into this slot.
        const LineEntry deleted = index_->entries[c.at];

        ASSERT_EQ(LineIndexDelete(index_, c.at), 1);
        EXPECT_EQ(Lines(index_), c.lines);
        EXPECT_EQ(Text(index_->entries[2]), "typed");
        EXPECT_EQ(index_->count, 2) << "the open line is entries[2] now";
        EXPECT_TRUE(g_editor.text.documentModified);
        const UndoRecord* record = UndoRecordAt(UndoJournal(), 0);
        ASSERT_NE(record, nullptr);
        // Compares the two pointers, not the characters: the journal must hold the very block the
        // line had, not a copy.
        EXPECT_EQ(record->text, deleted.text) << "the journal keeps the deleted text";
        EXPECT_EQ(record->kind, kUndoLineDeleted);
        EXPECT_EQ(record->line, c.at);
    }
}

// An insert accepts 0 to count, a delete only 0 to count - 1. With three lines, 3 is therefore a
// valid place to insert but not to delete.
TEST_F(LineIndexTest, ChangesOutsideTheLinesAreRefusedAndChangeNothing)
{
    const struct {
        const char* what;
        int (*change)(LineIndex*, std::int32_t);
        std::int32_t at;
    } cases[] = {
        {"insert below 0", LineIndexInsert, -1},
        {"insert past the open line", LineIndexInsert, 4},
        {"delete the open line", LineIndexDelete, 3},
        {"delete past it", LineIndexDelete, 4},
        {"delete below 0", LineIndexDelete, -1},
    };
    // One index serves all the rows, since a refused change must leave nothing behind for the next
    // row or for the checks after the loop.
    Make(kAbc);
    SetJumpList({1, 2});
    for (const auto& c : cases) {
        EXPECT_EQ(c.change(index_, c.at), 0) << c.what;
    }
    EXPECT_EQ(Lines(index_), kAbc);
    EXPECT_TRUE(IsEmptyLine(index_->entries[3]));
    EXPECT_EQ(index_->inserted, 0u);
    EXPECT_FALSE(g_editor.text.documentModified);
    EXPECT_EQ(JumpLines(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(LineIndexTest, InsertGrowsByExactly500WhenTheOpenLineWouldLoseItsSlot)
{
    // Two lines and the open line take 3 of the 4 slots. The first insert fills the fourth without
    // growth; the second would need a fifth, so the capacity goes from 4 to 504.
    Make({"a", "b"}, 4);
    ASSERT_EQ(LineIndexInsert(index_, 2), 1);
    EXPECT_EQ(index_->capacity, 4) << "count + 1 was still below the capacity";

    ASSERT_EQ(LineIndexInsert(index_, 0), 1);
    EXPECT_EQ(index_->capacity, 504);
    EXPECT_EQ(Lines(index_), (std::vector<std::string>{"", "a", "b", ""}));
    EXPECT_TRUE(IsEmptyLine(index_->entries[4]));
}

// A fixed step would copy a large index again every 500 lines of a paste.
TEST_F(LineIndexTest, InsertGrowsALargeIndexByHalfItsCapacity)
{
    // 2999 lines and the open line fill all 3000 slots, so the next insert has to grow. Half the
    // capacity, 1500, is more than the step of 500 that a small index gets.
    Make(std::vector<std::string>(2999, "x"), 3000);
    ASSERT_EQ(LineIndexInsert(index_, 1500), 1);
    EXPECT_EQ(index_->capacity, 4500);
    EXPECT_EQ(index_->count, 3000);
}

// Inserts and deletes far apart, and growth while the free room lies in the
// middle of the array: the lines stay in order and the open line keeps its
// text, as a plain array would have them.
TEST_F(LineIndexTest, ChangesFarApartKeepTheLinesInOrder)
{
    std::vector<std::string> model;
    for (int i = 0; i < 20; ++i) {
        model.push_back(std::to_string(i));
    }
    // Leaves one slot free. The sixth step is the first insert made with 21 lines, where the open
    // line would lose its slot, so the array grows in the middle of the sequence.
    Make(model, 22);
    index_->entries[20] = Typed("open");
    const struct {
        bool insert;
        std::int32_t at;
    } steps[] = {
        {true, 10}, {false, 0}, {true, 19}, {false, 5}, {true, 0},   {true, 20},
        {true, 7},  {true, 7},  {false, 21}, {true, 3},  {false, 12}, {true, 22},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.insert ? "insert " : "delete ") + std::to_string(step.at));
        if (step.insert) {
            ASSERT_EQ(LineIndexInsert(index_, step.at), 1);
            // The insert leaves an empty line, and the text is put in afterwards, as the model has
            // it.
            index_->entries[step.at] = Typed("new" + std::to_string(step.at));
            model.insert(model.begin() + step.at, "new" + std::to_string(step.at));
        } else {
            ASSERT_EQ(LineIndexDelete(index_, step.at), 1);
            model.erase(model.begin() + step.at);
        }
        EXPECT_EQ(Lines(index_), model);
        EXPECT_EQ(Text(index_->entries[index_->count]), "open");
    }
    EXPECT_GT(index_->capacity, 22) << "the array grew on the way";
    const LineIndex* copy = LineIndexCopy(index_);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Lines(copy), model);
    // Destroyed without a clear: the copy shares its texts with index_, which still owns them and
    // releases them in Drop.
    LineIndexDestroy(const_cast<LineIndex*>(copy), 1);
}

// A line put in the first chunk splits it, and deleting the lines of one
// half empties a chunk, which leaves the index: the capacity then promises
// more room than its chunks hold.  Lines added at the end must still find a
// slot, the array growing when it has to.
TEST_F(LineIndexTest, LinesAddedAtTheEndAfterAChunkWentStillFindRoom)
{
    std::vector<std::string> model;
    for (int i = 0; i < 3 * 1024; ++i) {
        model.push_back(std::to_string(i));
    }
    // After the insert and 513 deletes, 2560 lines remain. The 1500 added at the end make 4060,
    // which is more than the capacity of 3672, so the loop uses up the free room and then needs
    // growth.
    Make(model, 3 * 1024 + 600);
    ASSERT_EQ(LineIndexInsert(index_, 512), 1);
    index_->entries[512] = Typed("split");
    model.insert(model.begin() + 512, "split");
    for (int i = 0; i < 513; ++i) {
        ASSERT_EQ(LineIndexDelete(index_, 0), 1);
        model.erase(model.begin());
    }
    for (int i = 0; i < 1500; ++i) {
        const std::int32_t at = index_->count;
        ASSERT_EQ(LineIndexInsert(index_, at), 1);
        index_->entries[at] = Typed("end");
        model.push_back("end");
    }
    EXPECT_EQ(Lines(index_), model);
}

TEST_F(LineIndexTest, InsertThatCannotEnlargeTheArrayFailsBeforeChangingAnything)
{
    // Three lines and the open line fill the 4 slots, so the insert cannot succeed without new
    // memory.
    Make(kAbc, 4);
    ASSERT_NO_FATAL_FAILURE(ExhaustMemory());
    const LineEntry* array = &index_->entries[0];

    EXPECT_EQ(LineIndexInsert(index_, 1), 0);
    EXPECT_EQ(&index_->entries[0], array);
    EXPECT_EQ(index_->capacity, 4);
    EXPECT_EQ(Lines(index_), kAbc);
    EXPECT_TRUE(IsEmptyLine(index_->entries[3]));
    EXPECT_EQ(index_->inserted, 0u);
    EXPECT_FALSE(g_editor.text.documentModified);
    EXPECT_EQ(TimesShown(20), 1);
    EXPECT_EQ(Diagnostics(), std::vector<std::string>{"Index Extend Error"});
}

TEST_F(LineIndexTest, GrowCopiesTheArrayAndReleasesTheOldOne)
{
    Make({"a", "b"}, 10);
    LineEntry* old = &index_->entries[0];  // a lone chunk, replaced by a larger one
    EXPECT_EQ(LineIndexGrow(index_, 7), 17);
    EXPECT_EQ(index_->capacity, 17);
    EXPECT_NE(&index_->entries[0], old);
    EXPECT_EQ(Lines(index_), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(IsEmptyLine(index_->entries[2]));
    // PoolFree returns 0 when it releases a block. A nonzero result here means the block was
    // already released, and the other tests probe for released memory in the same way.
    EXPECT_NE(PoolFree(old), 0u) << "the old array was released";
}

TEST_F(LineIndexTest, GrowThatGivesNoRoomOrWouldOverflowIsRefused)
{
    Make(kAbc, 4);
    const LineEntry* array = &index_->entries[0];
    // 0 leaves no slot for another line; 2^28 more entries of 16 bytes pass
    // 4 GiB (a 32-bit product would wrap to a tiny array); the last passes
    // the largest capacity.
    for (std::uint32_t d : {0u, 0x10000000u, 0xFFFFFFFFu}) {
        // The last value would wrap if added in 32 bits: 4 + 0xFFFFFFFF gives 3, less than the
        // present capacity.
        EXPECT_EQ(LineIndexGrow(index_, d), 0) << d;
    }
    EXPECT_EQ(index_->capacity, 4);
    EXPECT_EQ(&index_->entries[0], array);
    EXPECT_EQ(Lines(index_), kAbc);
    EXPECT_EQ(Diagnostics(), std::vector<std::string>(3, "Index Extend Error"));
    EXPECT_EQ(testhooks::MessageBoxCalls().size(), 3u) << "the pool was never asked";
}

TEST_F(LineIndexTest, AppendGrowsByHalfTheCapacityAlsoPast131072)
{
    // Half of 131072 does not fit 16 bits: a 16-bit step would be 0.
    constexpr std::int32_t kCapacity = 131072;
    static const char image[] = "0123456789";
    index_ = LineIndexInit(kCapacity);
    for (std::int32_t i = 0; i < kCapacity; ++i) {
        // The entries are not owned, so clearing the index leaves the static image alone. Length
        // and pointer both follow from i, which lets the checks below recognise an entry that was
        // moved wrongly. Only the last append runs out of slots, and it adds 65536 to reach
        // 196608.
        ASSERT_EQ(LineIndexAppend(index_, {0, static_cast<std::uint16_t>(i % 10), image + i % 10}), 1);
    }
    EXPECT_EQ(index_->capacity, kCapacity + kCapacity / 2);
    EXPECT_EQ(index_->count, kCapacity);
    for (std::int32_t i : {0, kCapacity - 2, kCapacity - 1}) {
        EXPECT_EQ(index_->entries[i].length, i % 10);
        EXPECT_EQ(index_->entries[i].text, image + i % 10);
    }
    EXPECT_TRUE(IsEmptyLine(index_->entries[kCapacity]));
    EXPECT_TRUE(Diagnostics().empty());
}

TEST_F(LineIndexTest, ClearReleasesOwnedTextsAndKeepsTheArray)
{
    static const char image[] = "loaded";
    Make({});
    ASSERT_EQ(LineIndexAppend(index_, {0, 6, image}), 1);
    ASSERT_EQ(LineIndexAppend(index_, Typed("typed")), 1);
    index_->entries[2] = Typed("open");
    // Both entries are copied first, since the clear sets the text pointers in the slots to null
    // and the blocks could not be probed afterwards.
    const LineEntry typed = index_->entries[1];
    const LineEntry open = index_->entries[2];
    const LineEntry* array = &index_->entries[0];

    LineIndexClear(index_);
    EXPECT_EQ(index_->count, 0);
    EXPECT_EQ(&index_->entries[0], array);
    // Slot 0 held the loaded line, whose owned was 0. It is the open line after the clear, so
    // IsEmptyLine would not hold for it.
    EXPECT_EQ(index_->entries[0].owned, 0) << "owned keeps its value";
    // The slots of the other lines went back to the array's free room, in
    // order after the first.
    EXPECT_EQ(index_->entries[1].owned, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(index_->entries[i].text, nullptr);
        EXPECT_EQ(index_->entries[i].length, 0);
    }
    EXPECT_NE(PoolFree(const_cast<char*>(typed.text)), 0u);
    EXPECT_NE(PoolFree(const_cast<char*>(open.text)), 0u);
}

TEST_F(LineIndexTest, CopySharesTheTextsInItsOwnArray)
{
    Make({"a", "b"}, 8);
    index_->entries[2] = Typed("open");
    // A value other than zero, to show that the copy takes the counter over.
    index_->inserted = 1;
    LineIndex* copy = LineIndexCopy(index_);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->capacity, 8);
    EXPECT_EQ(copy->count, 2);
    EXPECT_EQ(copy->inserted, 1u);
    EXPECT_NE(&copy->entries[0], &index_->entries[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->entries[i].text, index_->entries[i].text);
    }
    const LineEntry* copyArray = &copy->entries[0];
    // Only the copy's own array may go. The texts are still in use by index_, as the last check of
    // this test confirms.
    LineIndexDestroy(copy, 1);
    EXPECT_NE(PoolFree(const_cast<LineEntry*>(copyArray)), 0u) << "destroy released the array";
    EXPECT_EQ(Text(index_->entries[2]), "open");
}

// An index of 41 chunks takes two pool blocks of 32 chunks.  With room left
// for one, a new index or a copy of that size fails half made; what it took
// must go back, or the memory stays lost to every later request.
TEST_F(LineIndexTest, AnIndexThatCouldNotBeMadeGivesItsMemoryBack)
{
    // 40 full chunks of lines plus one slot for the open line make the 41st chunk necessary.
    constexpr std::int32_t kLines = 40 * LineEntries::kChunkEntries;
    static const char image[] = "x";
    index_ = LineIndexInit(kLines + 1);
    ASSERT_NE(index_, nullptr);
    for (std::int32_t i = 0; i < kLines; ++i) {
        ASSERT_EQ(LineIndexAppend(index_, {0, 1, image}), 1);
    }
    const struct {
        const char* what;
        LineIndex* (*make)(const LineIndex*);
    } cases[] = {
        {"a copy", LineIndexCopy},
        {"a new index", [](const LineIndex*) { return LineIndexInit(kLines + 1); }},
    };
    // Room in the pool for one block of 32 chunks, and no new memory from
    // the system.
    constexpr std::uint32_t kRoomForOne = 600000;
    // Taking and releasing the block leaves its room in the pool. This has to happen before new
    // memory is refused.
    void* room = PoolAlloc(kRoomForOne);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(PoolFree(room), 0u);
    testhooks::RefuseMemoryObjects(65535);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.make(index_), nullptr);
        void* again = PoolAlloc(kRoomForOne);
        EXPECT_NE(again, nullptr) << "the block the failed index took is still held";
        // Gives the room back, so that the next row starts under the same conditions.
        PoolFree(again);
    }
}

TEST_F(LineIndexTest, TheJumpListFollowsInsertsAndDeletes)
{
    const struct {
        const char* what;
        int (*change)(LineIndex*, std::int32_t);
        std::int32_t at;
        std::vector<std::int32_t> after;
    } cases[] = {
        {"delete 5", LineIndexDelete, 5, {3, 4, 8}},
        {"delete 4", LineIndexDelete, 4, {4, 8}},
        {"delete 0", LineIndexDelete, 0, {3, 5, 9}},
        {"insert 0", LineIndexInsert, 0, {3, 5, 9}},
        {"insert 4", LineIndexInsert, 4, {4, 6, 10}},
        {"insert 6", LineIndexInsert, 6, {3, 6, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Make(std::vector<std::string>(12, "x"));
        SetJumpList({3, 5, 9});
        // Only "delete 4" removes an entry, and it is this one. The pointer is taken now because
        // the node is gone afterwards.
        void* entryFor3 = g_editor.lists.jumpList->head->data;

        ASSERT_EQ(c.change(index_, c.at), 1);
        EXPECT_EQ(JumpLines(), c.after);
        EXPECT_EQ(g_editor.lists.jumpList->count, static_cast<std::int32_t>(c.after.size()));
        if (c.after.size() < 3) {
            EXPECT_NE(PoolFree(entryFor3), 0u) << "the removed entry's data was released";
        }
        PtrListDestroy(g_editor.lists.jumpList, 1);
        g_editor.lists.jumpList = nullptr;
    }
}

TEST_F(LineIndexTest, ReadersSeeOnlyFilledEntriesWhileTheIndexerAppends)
{
    constexpr std::int32_t kLines = 200000;
    static const std::string image(300, 'i');
    // Each entry can be worked out from its number alone, so the reader needs no shared record of
    // what was appended. The furthest character is at most 36 + 255 = 291, within the 300 of the
    // image.
    const auto expected = [](std::int32_t i) {
        return LineEntry{0, static_cast<std::uint16_t>(i % 256), image.data() + i % 37};
    };
    const auto matches = [&](const LineEntry& entry, std::int32_t i) {
        const LineEntry want = expected(i);
        return entry.owned == want.owned && entry.length == want.length && entry.text == want.text;
    };
    index_ = LineIndexInit(1000);
    // Failures are counted here and checked after the join. The reader also watches the count, as
    // it would otherwise wait for ever for lines that never arrive.
    std::atomic<int> failedAppends = 0;
    std::thread indexer([&] {
        for (std::int32_t i = 0; i < kLines; ++i) {
            failedAppends += LineIndexAppend(index_, expected(i)) == 0;
        }
    });

    // Counted rather than asserted: a fatal assertion would return while the thread is still
    // joinable, and destroying it then ends the program.
    int wrong = 0;
    for (std::int32_t seen = 0; seen < kLines && failedAppends == 0;) {
        {
            // Held for the whole pass, because growth may replace the array being read. It must
            // also keep appends out, or the slot at seen could be filled before the last check of
            // the pass.
            TextStoreGuard reading;
            seen = index_->count.load(std::memory_order_acquire);
            for (std::int32_t i = 0; i < seen; ++i) {
                wrong += !matches(index_->entries[i], i);
            }
            wrong += !IsEmptyLine(index_->entries[seen]);
        }
        // Between full passes, look at the newest line the way a lookup does
        // while the indexer keeps appending and growing.
        const std::int32_t next = std::min(kLines, seen + std::max(seen / 10, 1000));
        // Waits until the text is a tenth longer, by at least 1000 lines, before the next full
        // pass: from 0 to 1000, from 100000 to 110000. Checking every line after each append would
        // take far too long.
        for (std::int32_t published; (published = index_->count.load(std::memory_order_acquire)) < next &&
                                     failedAppends == 0;) {
            if (published > 0) {
                // No guard is held here, so the entry is fetched through LineIndexEntry instead of
                // being read in place.
                const auto newest = LineIndexEntry(index_, published - 1);
                wrong += !newest || !matches(*newest, published - 1);
            }
        }
    }
    indexer.join();
    EXPECT_EQ(failedAppends, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(index_->count, kLines);
}

}  // namespace
