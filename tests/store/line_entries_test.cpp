#include "store/line_entries.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

constexpr std::int32_t kChunk = LineEntries::kChunkEntries;

// Entries told apart by their text pointer, which is never read.
LineEntry Numbered(std::uintptr_t n)
{
    return {0, static_cast<std::uint16_t>(n), reinterpret_cast<const char*>(n + 1)};
}
std::uintptr_t NumberOf(const LineEntry& entry) { return reinterpret_cast<std::uintptr_t>(entry.text) - 1; }

class LineEntriesTest : public StoreTest {
protected:
    void TearDown() override
    {
        entries_.Release();
        StoreTest::TearDown();
    }

    // Fills the entries with 0..n-1, room for `slots`.
    void Fill(std::int32_t n, std::int64_t slots)
    {
        ASSERT_EQ(entries_.Reserve(slots), LineEntries::Growth::Done);
        entries_.TakeFirst(1);
        entries_[0] = Numbered(0);
        model_ = {0};
        std::vector<LineEntry> rest;
        for (std::int32_t i = 1; i < n; ++i) {
            rest.push_back(Numbered(static_cast<std::uintptr_t>(i)));
            model_.insert(model_.end() - 1, static_cast<std::uintptr_t>(i));
        }
        entries_.InsertBeforeLast(rest.data(), static_cast<std::int32_t>(rest.size()));
        ASSERT_EQ(Numbers(entries_), model_);
    }
    void Insert(std::int32_t at, std::uintptr_t n)
    {
        ASSERT_EQ(entries_.PrepareInsert(), LineEntries::Growth::Done);
        entries_.Insert(at);
        entries_[at] = Numbered(n);
        model_.insert(model_.begin() + at, n);
    }
    void Erase(std::int32_t at)
    {
        entries_.Erase(at);
        model_.erase(model_.begin() + at);
    }
    static std::vector<std::uintptr_t> Numbers(const LineEntries& entries)
    {
        std::vector<std::uintptr_t> numbers;
        for (std::int32_t i = 0; i < entries.size(); ++i) {
            numbers.push_back(NumberOf(entries[i]));
        }
        return numbers;
    }
    // The same read in order with a walk, from entry `from` on.
    static std::vector<std::uintptr_t> Walked(const LineEntries& entries, std::int32_t from = 0)
    {
        std::vector<std::uintptr_t> numbers;
        for (LineEntryWalk entry(entries, from); entry.index() < entries.size(); ++entry) {
            numbers.push_back(NumberOf(*entry));
        }
        return numbers;
    }

    LineEntries entries_;
    std::vector<std::uintptr_t> model_;
};

TEST_F(LineEntriesTest, GrowingFromEmptyKeepsTheEntriesThroughTheLoneChunkAndPastIt)
{
    const std::int64_t steps[] = {1, 2, 500, kChunk - 1, kChunk, kChunk + 1, 5 * kChunk + 7};
    const std::int32_t expectedSlots[] = {1, 2, 500, kChunk - 1, kChunk, 2 * kChunk, 6 * kChunk};
    std::uintptr_t next = 0;
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(steps[k]);
        ASSERT_EQ(entries_.Reserve(steps[k]), LineEntries::Growth::Done);
        EXPECT_EQ(entries_.slots(), expectedSlots[k]);
        // Fill the new room to the last slot but one, as the index keeps it.
        while (entries_.size() < entries_.slots() - 1) {
            Insert(entries_.size(), next++);
        }
        EXPECT_EQ(Numbers(entries_), model_);
    }
    EXPECT_EQ(entries_.Reserve(3), LineEntries::Growth::Done) << "less than there is";
    EXPECT_EQ(entries_.slots(), 6 * kChunk);
}

// Inserts and erases at the first and last entry of a chunk, at the first
// of the next and at the end, on a text of three whole chunks and part of a
// fourth; each insert is followed by an erase and the other way round, so the
// size stays.
TEST_F(LineEntriesTest, InsertAndEraseAtChunkBoundariesMatchAPlainArray)
{
    const std::int32_t size = 3 * kChunk + 100;
    const std::int32_t places[] = {0, 1, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk - 1, 2 * kChunk,
                                   3 * kChunk, size - 1};
    Fill(size, 5 * kChunk);
    for (std::int32_t at : places) {
        SCOPED_TRACE(at);
        Insert(at, 900000 + static_cast<std::uintptr_t>(at));
        ASSERT_EQ(Numbers(entries_), model_);
        Erase(at + 1);
        ASSERT_EQ(Numbers(entries_), model_);
        Erase(at);
        ASSERT_EQ(Numbers(entries_), model_);
        Insert(at, 800000 + static_cast<std::uintptr_t>(at));
        ASSERT_EQ(Numbers(entries_), model_);
    }
    Insert(entries_.size(), 1);  // at the end
    EXPECT_EQ(Numbers(entries_), model_);
}

// A full last chunk: the insert makes the entries spill into the next one,
// the erase empties it again.
TEST_F(LineEntriesTest, AnInsertThatFillsTheLastSlotOfAChunkAndOneThatPassesIt)
{
    Fill(2 * kChunk - 1, 3 * kChunk);
    Insert(5, 1000001);
    EXPECT_EQ(entries_.size(), 2 * kChunk);
    Insert(kChunk + 5, 1000002);
    EXPECT_EQ(entries_.size(), 2 * kChunk + 1);
    EXPECT_EQ(Numbers(entries_), model_);
    Erase(0);
    Erase(0);
    EXPECT_EQ(Numbers(entries_), model_);
}

// Many inserts and erases at the front split chunks there and leave them
// partly filled between full ones: entries stay in order, and a copy reads
// them out in runs.
TEST_F(LineEntriesTest, ChangesAtTheFrontAcrossManyChunksKeepEveryEntryInPlace)
{
    Fill(40 * kChunk + 3, 45 * kChunk);
    for (std::uintptr_t i = 0; i < 100; ++i) {
        Insert(0, 2000000 + i);
    }
    for (int i = 0; i < 30; ++i) {
        Erase(1);
    }
    ASSERT_EQ(Numbers(entries_), model_);
    EXPECT_EQ(Walked(entries_), model_);
    EXPECT_EQ(Walked(entries_, 7), std::vector<std::uintptr_t>(model_.begin() + 7, model_.end()));
    LineEntries copy;
    ASSERT_TRUE(copy.CopyOf(entries_));
    EXPECT_GE(copy.slots(), entries_.slots());
    EXPECT_EQ(Numbers(copy), model_);
    copy.Release();
}

TEST_F(LineEntriesTest, ErasingToEmptyAndFillingAgain)
{
    for (std::int32_t size : {3, kChunk + 2}) {
        SCOPED_TRACE(size);
        Fill(size, 2 * kChunk);
        while (entries_.size() > 0) {
            Erase(entries_.size() / 2);
            ASSERT_EQ(Numbers(entries_), model_);
        }
        for (std::uintptr_t i = 0; i < 5; ++i) {
            Insert(0, i);
        }
        EXPECT_EQ(Numbers(entries_), model_);
        entries_.Release();
        EXPECT_EQ(entries_.slots(), 0);
        EXPECT_EQ(entries_.size(), 0);
    }
}

// Random inserts, erases, appends before the last entry and growth, against
// std::vector, with a fixed seed.
TEST_F(LineEntriesTest, RandomChangesMatchAPlainArray)
{
    std::mt19937 random(20261220);
    Fill(1, 10);
    std::uintptr_t next = 1;
    for (int step = 0; step < 8000; ++step) {
        const std::int32_t size = entries_.size();
        const int what = static_cast<int>(random() % 10);
        if (what < 5) {
            if (size + 1 >= entries_.slots()) {
                ASSERT_EQ(entries_.Reserve(entries_.slots() + entries_.slots() / 2 + 1),
                          LineEntries::Growth::Done);
            }
            Insert(static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size + 1)), next++);
        } else if (what < 9) {
            if (size > 1) {
                Erase(static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size - 1)));
            }
        } else {
            const auto n = static_cast<std::int32_t>(random() % 40);
            if (entries_.Reserve(std::int64_t{size} + n + 1) != LineEntries::Growth::Done) {
                FAIL() << "no room for " << n;
            }
            std::vector<LineEntry> batch;
            for (std::int32_t i = 0; i < n; ++i) {
                batch.push_back(Numbered(next));
                model_.insert(model_.end() - 1, next++);
            }
            entries_.InsertBeforeLast(batch.data(), n);
        }
        if (step % 250 == 0) {
            ASSERT_EQ(Numbers(entries_), model_) << "step " << step;
        }
    }
    EXPECT_EQ(Numbers(entries_), model_);
    EXPECT_EQ(Walked(entries_), model_);
    EXPECT_GT(entries_.slots(), 3 * kChunk) << "the text grew past a few chunks on the way";
}

TEST_F(LineEntriesTest, GrowthThePoolRefusesChangesNothing)
{
    Fill(5, 8);
    const LineEntry* lone = &entries_[0];
    ASSERT_NO_FATAL_FAILURE(ExhaustMemory());
    for (std::int64_t slots : {std::int64_t{100}, std::int64_t{3} * kChunk}) {
        SCOPED_TRACE(slots);
        EXPECT_EQ(entries_.Reserve(slots), LineEntries::Growth::NoMemory);
        EXPECT_EQ(entries_.slots(), 8);
        EXPECT_EQ(&entries_[0], lone);
        EXPECT_EQ(Numbers(entries_), model_);
    }
}

}  // namespace
