// The text as an array of line entries, one per line, each pointing at its
// bytes in the file image or in a pool block.  entries[count] is the open
// line after the last line, so capacity > count always holds.  The entries
// are held in chunks (store/line_entries.h): inserting or deleting a line
// costs the same wherever it is, and entries[i] reads line i.
//
// Every change takes the text-store lock.  Readers on another thread than
// the one changing the index hold a TextStoreGuard while they look at
// entries (or copy one with LineIndexEntry): a grow can move the chunk
// table.  `count` is stored only after the entries it covers are filled.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "store/line_entries.h"

struct LineIndex {
    std::int32_t capacity = 0;
    std::atomic<std::int32_t> count{0};
    std::uint32_t inserted = 0;  // set by an insert, cleared by the next commit
    LineEntries entries;          // count + 1 entries; see LineIndexFreeSlots for the room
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

// How many more lines fit before the open line without growing the array
// (under the lock): what the capacity promises, but no more than the chunks
// hold.  A chunk that deletions emptied leaves the index, and the room they
// leave in partly filled chunks serves only inserts there, so after
// deletions the capacity alone promises slots that are not there.
std::int32_t LineIndexFreeSlots(const LineIndex& index);
// Appends a line before the open line, growing by half the capacity when the
// open line would lose its slot.  0 when the array cannot be enlarged.
int LineIndexAppend(LineIndex* index, const LineEntry& entry);
// A copy of entries[i] (the open line included) taken under the lock, or
// nothing when i is outside 0..count.
std::optional<LineEntry> LineIndexEntry(const LineIndex* index, std::int32_t i);
