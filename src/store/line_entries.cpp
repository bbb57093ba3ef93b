/*
 * Keeps line entries in chunks of 1024 slots and edits them in place, without copying or freeing
 * the texts they point to. Reserve adds free chunks at the tail and PrepareInsert sets a block
 * aside, so Insert and Erase ask the pool for nothing. An edit near the end only shifts tail
 * slots; one further in works on a middle chunk, made from full prefix or tail chunks if need be,
 * renumbers what follows and lets Settle shrink the middle again. Until Settle has run, directEnd_
 * may be out of date and operator[] must not be used.
 */
#include "store/line_entries.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "store/memory_pool.h"

namespace {

constexpr std::uint32_t kSlabBytes =
    LineEntries::kSlabChunks * LineEntries::kChunkEntries * sizeof(LineEntry);
constexpr std::int32_t kLeastTableRoom = 16;

// Makes room for `wanted` items in a plain array that grows by doubling.
template <typename T>
bool GrowArray(T*& items, std::int32_t count, std::int32_t& room, std::int32_t wanted)
{
    if (wanted <= room) {
        return true;
    }
    const std::int32_t grown = std::max({wanted, room * 2, kLeastTableRoom});
    auto* bigger = new (std::nothrow) T[grown];
    if (bigger == nullptr) {
        return false;
    }
    std::copy(items, items + count, bigger);
    delete[] items;
    items = bigger;
    room = grown;
    return true;
}

void MoveEntries(LineEntry* to, const LineEntry* from, std::int32_t n)
{
    std::memmove(to, from, sizeof(LineEntry) * static_cast<std::size_t>(n));
}

}  // namespace

// An index that could not be made whole is deleted without a Release:
// its blocks go back to the pool here.
LineEntries::~LineEntries() { Release(); }

// Free room inside middle chunks does not count, only that of the tail: tailStart_ 2500,
// tailChunk_ 3 and chunkCount_ 5 give 2500 + 2 * 1024 = 4548.
std::int32_t LineEntries::slots() const
{
    if (loneSlots_ > 0) {
        return loneSlots_;
    }
    return tailStart_ + (chunkCount_ - tailChunk_) * kChunkEntries;
}

std::int32_t LineEntries::MiddleChunkOf(std::int32_t i) const
{
    // The last middle chunk whose first entry is at or before i.
    std::int32_t low = prefixChunks_;
    // Halves the window until one chunk is left; the middle must not be empty and its starts must
    // rise. With starts 1024, 1500 and 2524 in chunks 1 to 3, i = 1600 moves low to 2, where it
    // stays because 2524 is beyond i.
    for (std::int32_t n = tailChunk_ - prefixChunks_; n > 1;) {
        const std::int32_t half = n / 2;
        if (chunks_[low + half].start <= i) {
            low += half;
        }
        n -= half;
    }
    return low;
}

const LineEntry& LineEntries::InMiddle(std::int32_t i) const
{
    const Chunk& chunk = chunks_[MiddleChunkOf(i)];
    return chunk.slots[i - chunk.start];
}

LineEntry& LineEntries::TailSlot(std::int32_t i)
{
    return chunks_[TailChunkOf(i)].slots[(i - tailStart_) & kSlotMask];
}

std::int32_t LineEntries::RunFrom(std::int32_t i) const
{
    if (i < prefixEnd_) {
        return kChunkEntries - (i & kSlotMask);
    }
    if (i >= tailStart_) {
        // A run in the tail may include free slots past the last entry, so a caller copying
        // entries has to cap it by size().
        return loneSlots_ > 0 ? loneSlots_ - i : kChunkEntries - ((i - tailStart_) & kSlotMask);
    }
    const Chunk& chunk = chunks_[MiddleChunkOf(i)];
    return chunk.start + chunk.fill - i;
}

bool LineEntries::MakeTableRoom(std::int32_t chunks)
{
    return GrowArray(chunks_, chunkCount_, tableRoom_, chunks);
}

bool LineEntries::AddSlab()
{
    if (!GrowArray(slabs_, slabCount_, slabRoom_, slabCount_ + 1) ||
        !GrowArray(freeChunks_, freeCount_, freeRoom_, (slabCount_ + 1) * kSlabChunks)) {
        return false;
    }
    auto* slab = static_cast<LineEntry*>(PoolAlloc(kSlabBytes));
    if (slab == nullptr) {
        return false;
    }
    slabs_[slabCount_++] = slab;
    // Room for every chunk of every slab: a chunk given back always fits.
    for (std::int32_t k = kSlabChunks; k-- > 0;) {
        freeChunks_[freeCount_++] = slab + k * kChunkEntries;
    }
    return true;
}

LineEntry* LineEntries::TakeChunk()
{
    if (freeCount_ == 0 && !AddSlab()) {
        return nullptr;
    }
    return freeChunks_[--freeCount_];
}

// The lone chunk (or none yet) becomes a block of `slots` slots with the
// entries copied over.
LineEntries::Growth LineEntries::ReplaceLoneChunk(std::int32_t slots, const void** refused)
{
    if (!MakeTableRoom(1)) {
        return Growth::NoMemory;
    }
    const bool whole = slots == kChunkEntries;
    auto* block = whole ? TakeChunk()
                        : static_cast<LineEntry*>(PoolAlloc(static_cast<std::uint32_t>(slots) * sizeof(LineEntry)));
    if (block == nullptr) {
        return Growth::NoMemory;
    }
    if (chunkCount_ > 0) {
        MoveEntries(block, chunks_[0].slots, size_);
        // The entries were copied and chunks_[0] is not yet replaced, so when the pool refuses the
        // old block the index goes on using it unchanged.
        if (PoolFree(chunks_[0].slots) != 0) {
            if (whole) {
                freeChunks_[freeCount_++] = block;
            } else {
                PoolFree(block);
            }
            if (refused != nullptr) {
                *refused = block;
            }
            return Growth::OldBlockKept;
        }
    }
    chunks_[0] = Chunk{block, 0, 0};
    chunkCount_ = 1;
    NoteZones();
    loneSlots_ = slots < kChunkEntries ? slots : 0;
    return Growth::Done;
}

LineEntries::Growth LineEntries::Reserve(std::int64_t n, const void** refused)
{
    if (n <= slots()) {
        return Growth::Done;
    }
    // Leaves a chunk's worth of headroom, so that rounding up to whole chunks below stays within
    // the int32 range.
    if (n > std::numeric_limits<std::int32_t>::max() - kChunkEntries) {
        return Growth::NoMemory;
    }
    if (n <= kChunkEntries) {
        return ReplaceLoneChunk(static_cast<std::int32_t>(n), refused);
    }
    // Whole chunks at the end; a lone chunk is made whole last, as that is
    // the only step that can fail with the entries moved.
    const bool lone = loneSlots_ > 0 || chunkCount_ == 0;
    const std::int64_t have = lone ? kChunkEntries : slots();
    // Rounds up to whole chunks: a lone chunk and n = 3000 give (3000 - 1024 + 1023) >> 10 = 2
    // more, so wanted is 3 and the index ends with 3072 slots.
    const auto more = static_cast<std::int32_t>((n - have + kChunkEntries - 1) >> kChunkShift);
    const std::int32_t firstNew = std::max(chunkCount_, 1);
    const std::int32_t wanted = firstNew + more;
    if (!MakeTableRoom(wanted)) {
        return Growth::NoMemory;
    }
    // The free chunks first, so that a failure can give them all back.
    const std::int32_t needed = wanted - firstNew + (lone ? 1 : 0);
    while (freeCount_ < needed) {
        if (!AddSlab()) {
            return Growth::NoMemory;
        }
    }
    // These records lie beyond chunkCount_ until it is raised at the end. The table must not be
    // reallocated meanwhile, since GrowArray copies only chunkCount_ records; the room made above
    // prevents that.
    for (std::int32_t k = firstNew; k < wanted; ++k) {
        chunks_[k] = Chunk{TakeChunk(), 0, 0};
    }
    if (lone) {
        const Growth whole = ReplaceLoneChunk(kChunkEntries, refused);
        if (whole != Growth::Done) {
            for (std::int32_t j = wanted; j-- > firstNew;) {
                freeChunks_[freeCount_++] = chunks_[j].slots;
            }
            return whole;
        }
    }
    chunkCount_ = wanted;
    return Growth::Done;
}

LineEntries::Growth LineEntries::PrepareInsert()
{
    if (loneSlots_ > 0 || chunkCount_ == 0) {
        return Growth::Done;  // a lone chunk is never split
    }
    if (!MakeTableRoom(chunkCount_ + 1)) {
        return Growth::NoMemory;
    }
    if (spare_ == nullptr) {
        spare_ = TakeChunk();
    }
    return spare_ != nullptr ? Growth::Done : Growth::NoMemory;
}

void LineEntries::PrefixToMiddle(std::int32_t first)
{
    // Prefix chunks keep no valid start, so it is computed here. An edit at 2100 in a prefix of 4
    // chunks gives first = 2: chunks 2 and 3 start at 2048 and 3072, and prefixEnd_ drops to 2048.
    for (std::int32_t k = first; k < prefixChunks_; ++k) {
        chunks_[k].start = k * kChunkEntries;
        chunks_[k].fill = kChunkEntries;
    }
    prefixChunks_ = first;
    prefixEnd_ = first * kChunkEntries;
}

// Marks the chunks as full without looking, so `last` must lie before the chunk with the tail's
// last entry; Insert and Erase check that first.
void LineEntries::TailToMiddle(std::int32_t last)
{
    for (std::int32_t k = tailChunk_; k <= last; ++k) {
        chunks_[k].start = tailStart_ + (k - tailChunk_) * kChunkEntries;
        chunks_[k].fill = kChunkEntries;
    }
    tailStart_ += (last + 1 - tailChunk_) * kChunkEntries;
    tailChunk_ = last + 1;
}

void LineEntries::ShiftTailUp(std::int32_t at)
{
    const std::int32_t k = TailChunkOf(at);
    const std::int32_t last = TailChunkOf(size_);
    const std::int32_t from = (at - tailStart_) & kSlotMask;
    const std::int32_t used = (size_ - tailStart_) & kSlotMask;  // entries in the last chunk
    LineEntry* slots = chunks_[k].slots;
    if (k == last) {
        MoveEntries(slots + from + 1, slots + from, used - from);
        return;
    }
    LineEntry* next = chunks_[last].slots;
    // The last chunk moves first to free its slot 0 for the entry pushed out of slot 1023. With
    // tailStart_ 0, size_ 1024 and at 1000, used is 0: entry 1023 goes to next[0] and entries 1000
    // to 1022 move up.
    MoveEntries(next + 1, next, used);
    next[0] = slots[kSlotMask];
    MoveEntries(slots + from + 1, slots + from, kSlotMask - from);
}

void LineEntries::ShiftTailDown(std::int32_t at)
{
    const std::int32_t k = TailChunkOf(at);
    const std::int32_t last = TailChunkOf(size_ - 1);
    const std::int32_t from = (at - tailStart_) & kSlotMask;
    const std::int32_t end = (size_ - 1 - tailStart_) & kSlotMask;  // the last entry's slot
    LineEntry* slots = chunks_[k].slots;
    if (k == last) {
        MoveEntries(slots + from, slots + from + 1, end - from);
        return;
    }
    LineEntry* next = chunks_[last].slots;
    MoveEntries(slots + from, slots + from + 1, kSlotMask - from);
    // Only now is slot 1023 free, and next[0] has to be read before the last move overwrites it.
    slots[kSlotMask] = next[0];
    MoveEntries(next, next + 1, end);
}

// Chunk k (full, in the middle) keeps its entries before `at`; the others go
// to the spare block, which joins the table after it.  Cutting at the
// insert itself leaves room for it and for the lines a paste puts after it,
// which then fill the chunk to the end instead of leaving it half empty.
void LineEntries::SplitChunk(std::int32_t k, std::int32_t at)
{
    LineEntry* block = spare_;
    spare_ = nullptr;
    Chunk& chunk = chunks_[k];
    // A chunk starting at 2048 and cut at 2500 keeps 452 entries and passes 572 on. The second
    // start is still the old number; AddToStarts in Insert raises it to 2501.
    const std::int32_t kept = at - chunk.start;
    MoveEntries(block, chunk.slots + kept, kChunkEntries - kept);
    chunk.fill = kept;
    const Chunk second{block, at, kChunkEntries - kept};
    std::copy_backward(chunks_ + k + 1, chunks_ + chunkCount_, chunks_ + chunkCount_ + 1);
    chunks_[k + 1] = second;
    ++chunkCount_;
    ++tailChunk_;
}

void LineEntries::DropChunk(std::int32_t k)
{
    if (spare_ == nullptr) {
        spare_ = chunks_[k].slots;
    } else {
        freeChunks_[freeCount_++] = chunks_[k].slots;  // room was made when it was taken
    }
    std::copy(chunks_ + k + 1, chunks_ + chunkCount_, chunks_ + k);
    --chunkCount_;
    --tailChunk_;
}

// Tail chunks are numbered from tailStart_, so changing that one value renumbers them together.
void LineEntries::AddToStarts(std::int32_t after, std::int32_t delta)
{
    for (std::int32_t k = after + 1; k < tailChunk_; ++k) {
        chunks_[k].start += delta;
    }
    tailStart_ += delta;
}

void LineEntries::NoteZones()
{
    directEnd_ = prefixChunks_ == tailChunk_ ? std::numeric_limits<std::int32_t>::max() : prefixEnd_;
}

void LineEntries::Settle()
{
    // The prefix goes first, so a middle of full chunks vanishes into it and the tail then begins
    // at prefixEnd_. size_ must already hold the new count, as it tells below whether the tail has
    // entries.
    while (prefixChunks_ < tailChunk_ && chunks_[prefixChunks_].fill == kChunkEntries) {
        ++prefixChunks_;
    }
    prefixEnd_ = prefixChunks_ * kChunkEntries;
    while (tailChunk_ > prefixChunks_) {
        const Chunk& before = chunks_[tailChunk_ - 1];
        if (before.fill != kChunkEntries && tailStart_ < size_) {
            break;
        }
        --tailChunk_;
        tailStart_ = before.start;
    }
    NoteZones();
}

void LineEntries::Insert(std::int32_t at)
{
    if (at >= tailStart_) {
        const std::int32_t k = TailChunkOf(at);
        // Within the last two chunks in use a plain shift is enough; further in, the chunks up to
        // k become middle and the rest of the tail is left untouched.
        if (k + 1 >= TailChunkOf(size_)) {
            ShiftTailUp(at);
            ++size_;
            return;
        }
        TailToMiddle(k);
    } else if (at < prefixEnd_) {
        PrefixToMiddle(at >> kChunkShift);
    }
    std::int32_t k = MiddleChunkOf(at);
    if (at == chunks_[k].start && k > prefixChunks_ && chunks_[k - 1].fill < kChunkEntries) {
        --k;  // after the last entry of the chunk before, which has room
    } else if (chunks_[k].fill == kChunkEntries) {
        SplitChunk(k, at);
    }
    Chunk& chunk = chunks_[k];
    const std::int32_t from = at - chunk.start;
    MoveEntries(chunk.slots + from + 1, chunk.slots + from, chunk.fill - from);
    ++chunk.fill;
    AddToStarts(k, 1);
    ++size_;
    Settle();
}

void LineEntries::Erase(std::int32_t at)
{
    if (at >= tailStart_) {
        const std::int32_t k = TailChunkOf(at);
        if (k + 1 >= TailChunkOf(size_ - 1)) {
            ShiftTailDown(at);
            --size_;
            return;
        }
        TailToMiddle(k);
    } else if (at < prefixEnd_) {
        PrefixToMiddle(at >> kChunkShift);
    }
    const std::int32_t k = MiddleChunkOf(at);
    Chunk& chunk = chunks_[k];
    const std::int32_t from = at - chunk.start;
    MoveEntries(chunk.slots + from, chunk.slots + from + 1, chunk.fill - from - 1);
    --chunk.fill;
    // Has to run before DropChunk closes the gap in the table: afterwards k would name the next
    // chunk, whose start would be skipped.
    AddToStarts(k, -1);
    if (chunk.fill == 0) {
        DropChunk(k);
    }
    --size_;
    Settle();
}

void LineEntries::InsertBeforeLast(const LineEntry* from, std::int32_t n)
{
    // The last entry moves away first, because the new ones begin in its slot: size 5 and n = 3
    // put entry 4 at 7 and fill slots 4 to 6.
    const std::int32_t last = size_ - 1;
    (*this)[last + n] = (*this)[last];
    for (std::int32_t i = last; from != nullptr && i < last + n;) {
        const std::int32_t run = std::min(RunFrom(i), last + n - i);
        MoveEntries(&(*this)[i], from, run);
        from += run;
        i += run;
    }
    size_ += n;
}

void LineEntries::KeepFirst()
{
    // The first entry is the first slot of chunk 0 in every zone; every
    // chunk becomes room of the tail.
    size_ = 1;
    prefixChunks_ = 0;
    prefixEnd_ = 0;
    tailChunk_ = 0;
    tailStart_ = 0;
    NoteZones();
}

// Only the count changes, so Reserve must have made at least n slots before.
void LineEntries::TakeFirst(std::int32_t n) { size_ = n; }

bool LineEntries::CopyOf(const LineEntries& source)
{
    if (Reserve(source.slots()) != Growth::Done) {
        return false;
    }
    for (std::int32_t i = 0; i < source.size();) {
        // The two sides can break at different places: a source chunk with 500 entries ends a run
        // that the packed copy could carry on to 1024. Text pointers are copied as they are, so
        // both indexes name the same texts.
        const std::int32_t run = std::min({RunFrom(i), source.RunFrom(i), source.size() - i});
        MoveEntries(&(*this)[i], &source[i], run);
        i += run;
    }
    size_ = source.size();
    return true;
}

void LineEntries::Release()
{
    // A small lone chunk is a pool block of its own; whole chunks, the spare and the free ones are
    // parts of slabs and go with them. The fields are zeroed below so that a second call, as from
    // the destructor after LineIndexDestroy, finds nothing left to free.
    if (loneSlots_ > 0) {
        PoolFree(chunks_[0].slots);
    }
    for (std::int32_t k = 0; k < slabCount_; ++k) {
        PoolFree(slabs_[k]);
    }
    delete[] chunks_;
    delete[] freeChunks_;
    delete[] slabs_;
    chunks_ = nullptr;
    chunkCount_ = 0;
    tableRoom_ = 0;
    freeChunks_ = nullptr;
    freeCount_ = 0;
    freeRoom_ = 0;
    slabs_ = nullptr;
    slabCount_ = 0;
    slabRoom_ = 0;
    loneSlots_ = 0;
    size_ = 0;
    prefixChunks_ = 0;
    prefixEnd_ = 0;
    directEnd_ = 0;
    tailChunk_ = 0;
    tailStart_ = 0;
    spare_ = nullptr;
}
