// The text as an array of line entries, one per line, each pointing at its
// bytes in the file image or in a pool block.  entries[count] is the open
// line after the last line, so capacity > count always holds.
//
// The unused slots of the array are kept together as a gap where the text
// was last changed, so inserting or deleting a line there moves no other
// entry; only moving the gap to another place moves the entries in between.
// entries[i] reads line i wherever the gap lies.
//
// Every change takes the text-store lock.  Readers on another thread than
// the one changing the index hold a TextStoreGuard while they look at
// entries (or copy one with LineIndexEntry): a grow moves the array.
// `count` is stored only after the entries it covers are filled.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

struct LineEntry {
    std::uint16_t owned = 0;   // 1: text is a pool block this entry owns
    std::uint16_t length = 0;  // bytes in the line, no line end
    const char* text = nullptr;
};

// The array of a LineIndex: count + 1 entries in a pool block of capacity
// slots, with the capacity - count - 1 free slots as one gap before the
// entry that `gapStart` names.
class LineEntries {
public:
    LineEntry& operator[](std::int32_t i) { return slots_[i < gapStart_ ? i : i + gapLength_]; }
    const LineEntry& operator[](std::int32_t i) const
    {
        return slots_[i < gapStart_ ? i : i + gapLength_];
    }
    // The pool block itself (null before LineIndexInit and after destroy).
    LineEntry* data() const { return slots_; }

    // The rest is for the line index and the indexer, under the text-store
    // lock.  Takes `slots`, a block of `size` slots whose first `used` hold
    // the entries in order; the gap follows them.
    void Adopt(LineEntry* slots, std::int32_t used, std::int32_t size);
    // Copies the entries in order into `into`, which has room for them.
    void CopyOut(LineEntry* into) const;
    // Lays the entries out in `into`, a block of `size` slots (at least as
    // many as now), the gap where it is and as much longer as the block is;
    // the array itself is left as it is.
    void CopyWidened(LineEntry* into, std::int32_t size) const;
    // Goes over to a block that CopyWidened filled.
    void TakeWidened(LineEntry* into, std::int32_t size);
    // Moves the gap to stand before entry `at` (0 <= at <= entries).
    void MoveGapTo(std::int32_t at);
    // The gap's first slot once it stands before entry `at`: its slots can be
    // filled from there on and then made entries with TakeGapSlots.
    LineEntry* GapAt(std::int32_t at)
    {
        MoveGapTo(at);
        return slots_ + gapStart_;
    }
    void TakeGapSlots(std::int32_t n)
    {
        gapStart_ += n;
        gapLength_ -= n;
    }
    // Entry `at` goes back into the gap.
    void GiveBack(std::int32_t at)
    {
        MoveGapTo(at + 1);
        --gapStart_;
        ++gapLength_;
    }
    // Only the first entry stays; every other goes back into the gap.
    void KeepFirst();

private:
    LineEntry* slots_ = nullptr;
    std::int32_t size_ = 0;
    std::int32_t gapStart_ = 0;
    std::int32_t gapLength_ = 0;
};

struct LineIndex {
    std::int32_t capacity = 0;
    std::atomic<std::int32_t> count{0};
    std::uint32_t inserted = 0;  // set by an insert, cleared by the next commit
    LineEntries entries;          // capacity slots in a pool block
};

// An empty index of capacity n (n >= 1), or null.
LineIndex* LineIndexInit(std::int32_t n);
// Inserts an empty line before line a (0 <= a <= count).  0 when a is out of
// range or the array cannot be enlarged; the index is then unchanged.
int LineIndexInsert(LineIndex* index, std::int32_t a);
// Removes line a; 0 when a is not a line (nothing changes).
int LineIndexDelete(LineIndex* index, std::int32_t a);
// Releases the owned texts of every line and the open line; count becomes 0.
void LineIndexClear(LineIndex* index);
// Enlarges the array by d entries; the new capacity, or 0 (after a
// diagnostic box) when it could not grow past count + 1.
std::int32_t LineIndexGrow(LineIndex* index, std::uint32_t d);
// A new index with a copy of the source's lines and open line (texts
// shared), or null.
LineIndex* LineIndexCopy(const LineIndex* source);
// Releases the array, not the texts; with bit 0 of flags also the record.
void LineIndexDestroy(LineIndex* index, std::uint32_t flags);

// Appends a line before the open line, growing by half the capacity when the
// open line would lose its slot.  0 when the array cannot be enlarged.
int LineIndexAppend(LineIndex* index, const LineEntry& entry);
// A copy of entries[i] (the open line included) taken under the lock, or
// nothing when i is outside 0..count.
std::optional<LineEntry> LineIndexEntry(const LineIndex* index, std::int32_t i);
