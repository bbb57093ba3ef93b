// The entries of a line index, held in pool blocks of kChunkEntries slots
// (chunks) with a table of the chunks in order.  Inserting or erasing an
// entry moves the entries of one chunk and the table's records after it,
// never the whole index; a full chunk is split in two where the entry goes.
//
// The table has three zones.  The chunks of the prefix are full, so entry i
// there lies in chunk i / kChunkEntries.  The tail is packed the same way
// from its first entry on: every tail chunk is full up to the last that
// holds entries, and the slots after it are the free room of the index.
// Between them, the chunks that edits left partly filled carry their first
// entry and their fill; entry i there is found by a binary search.  Loading
// fills the tail, and chunks that fill up again join the prefix or the
// tail, so most texts have no middle at all: then every look-up costs one
// comparison and a shift.
//
// A lone chunk may be smaller than kChunkEntries (an index of a few lines
// takes a few slots); it grows to a whole chunk before a second is added.
// Whole chunks are carved from pool blocks of kSlabChunks chunks, and a chunk
// an erase empties stays with the index for the next split: the pool is
// asked seldom, whatever the edits.
//
// Only the calls below change the table; readers on another thread hold the
// text-store lock.
#pragma once

#include <cstdint>

struct LineEntry {
    std::uint16_t owned = 0;   // 1: text is a pool block this entry owns
    std::uint16_t length = 0;  // bytes in the line, no line end
    const char* text = nullptr;
};

class LineEntries {
public:
    static constexpr int kChunkShift = 10;
    static constexpr std::int32_t kChunkEntries = std::int32_t{1} << kChunkShift;
    static constexpr std::int32_t kSlabChunks = 32;

    enum class Growth {
        Done,
        NoMemory,     // a block or the chunk table could not be had
        OldBlockKept  // the pool refused to release the lone chunk replaced
    };

    LineEntries() = default;
    LineEntries(const LineEntries&) = delete;
    LineEntries& operator=(const LineEntries&) = delete;
    ~LineEntries();

    // Entry i below size(); from size() to slots() - 1 the free slots.
    LineEntry& operator[](std::int32_t i)
    {
        return const_cast<LineEntry&>(static_cast<const LineEntries&>(*this)[i]);
    }
    const LineEntry& operator[](std::int32_t i) const
    {
        if (i < directEnd_) {
            return chunks_[i >> kChunkShift].slots[i & kSlotMask];
        }
        if (i >= tailStart_) {
            const std::int32_t j = i - tailStart_;
            return chunks_[tailChunk_ + (j >> kChunkShift)].slots[j & kSlotMask];
        }
        return InMiddle(i);
    }

    std::int32_t size() const { return size_; }
    // Entries plus the free slots after the last one.
    std::int32_t slots() const;
    // How many slots from i on (i < slots()) lie one after another in memory.
    std::int32_t RunFrom(std::int32_t i) const;

    // Free room up to n slots; on failure nothing changes.  `refused`, when
    // given, receives the new block that was given back on OldBlockKept.
    Growth Reserve(std::int64_t n, const void** refused = nullptr);
    // What the next Insert may need besides a free slot: a block to split a
    // full chunk into, and room in the table.
    Growth PrepareInsert();
    // An unset entry before entry `at` (0 <= at <= size() < slots(), after
    // PrepareInsert); the entries from `at` on move up by one.
    void Insert(std::int32_t at);
    // Entry `at` (0 <= at < size()) goes; the entries after it move down.
    void Erase(std::int32_t at);
    // n more entries (size() + n <= slots()) before the last one, copied
    // from `from`, or left unset when `from` is null; the last entry moves
    // up by n.
    void InsertBeforeLast(const LineEntry* from, std::int32_t n);
    // Only the first entry stays (size() >= 1), or the first n of a fresh
    // index (no entries yet) are taken unset.
    void KeepFirst();
    void TakeFirst(std::int32_t n);
    // Copies of `source`'s entries in as many slots as it has; false
    // (nothing changed) when that room cannot be had.
    bool CopyOf(const LineEntries& source);
    // Back to no slots, every block released.
    void Release();

private:
    static constexpr std::int32_t kSlotMask = kChunkEntries - 1;
    struct Chunk {
        LineEntry* slots = nullptr;
        std::int32_t start = 0;  // first entry and fill: middle chunks only
        std::int32_t fill = 0;
    };

    const LineEntry& InMiddle(std::int32_t i) const;
    std::int32_t MiddleChunkOf(std::int32_t i) const;
    std::int32_t TailChunkOf(std::int32_t i) const { return tailChunk_ + ((i - tailStart_) >> kChunkShift); }
    LineEntry& TailSlot(std::int32_t i);
    Growth ReplaceLoneChunk(std::int32_t slots, const void** refused);
    bool MakeTableRoom(std::int32_t chunks);
    // A whole chunk from the free ones, carving a new slab when there are
    // none; null when the pool has no room for a slab.
    LineEntry* TakeChunk();
    bool AddSlab();
    // Chunks [first, prefix end) or [tail start, last] join the middle.
    void PrefixToMiddle(std::int32_t first);
    void TailToMiddle(std::int32_t last);
    // Moves the entries [at, size()) of the tail's last two chunks.
    void ShiftTailUp(std::int32_t at);
    void ShiftTailDown(std::int32_t at);
    void SplitChunk(std::int32_t k, std::int32_t at);
    void DropChunk(std::int32_t k);
    void AddToStarts(std::int32_t after, std::int32_t delta);
    // Full middle chunks join the prefix or the tail, and the last middle
    // chunk joins a tail without entries.
    void Settle();
    // Without a middle, the tail begins where the prefix ends, on a chunk's
    // first slot: entry i lies in chunk i / kChunkEntries wherever it is.
    void NoteZones();

    Chunk* chunks_ = nullptr;
    std::int32_t chunkCount_ = 0;
    std::int32_t tableRoom_ = 0;
    std::int32_t loneSlots_ = 0;  // a lone chunk smaller than a whole one
    std::int32_t size_ = 0;
    std::int32_t prefixChunks_ = 0;
    std::int32_t prefixEnd_ = 0;  // prefixChunks_ * kChunkEntries
    std::int32_t directEnd_ = 0;  // entries below it lie in chunk i / kChunkEntries
    std::int32_t tailChunk_ = 0;
    std::int32_t tailStart_ = 0;
    LineEntry* spare_ = nullptr;  // the chunk the next split takes
    LineEntry** freeChunks_ = nullptr;
    std::int32_t freeCount_ = 0;
    std::int32_t freeRoom_ = 0;
    LineEntry** slabs_ = nullptr;
    std::int32_t slabCount_ = 0;
    std::int32_t slabRoom_ = 0;
};

// Reads entries i, i + 1, ... in order a run of slots at a time, so a long
// walk does not look each entry up anew.  Valid while the entries do not
// change.
class LineEntryWalk {
public:
    LineEntryWalk(const LineEntries& entries, std::int32_t i) : entries_(entries), next_(i) {}

    std::int32_t index() const { return next_; }
    const LineEntry& operator*()
    {
        if (left_ == 0) {
            run_ = &entries_[next_];
            left_ = entries_.RunFrom(next_);
        }
        return *run_;
    }
    const LineEntry* operator->() { return &**this; }
    void operator++()
    {
        ++next_;
        if (left_ > 0) {
            ++run_;
            --left_;
        }
    }

private:
    const LineEntries& entries_;
    const LineEntry* run_ = nullptr;
    std::int32_t left_ = 0;
    std::int32_t next_;
};
