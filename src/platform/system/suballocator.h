// The layer's first-fit sub-allocator behind DosSubSetMem, DosSubAllocMem and
// DosSubFreeMem.  Its bookkeeping lives outside the object, so every byte of
// the object can be handed out.  It has no lock of its own: callers (the
// memory pool) serialise their calls.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

class SubHeap {
public:
    static constexpr std::size_t kGranule = 8;

    // Manages [base, base + size); size is cut to whole granules.
    SubHeap(std::byte* base, std::size_t size);

    // The lowest free range that holds `size` bytes (a positive multiple of
    // the granule), or null when no free range is that long.
    std::byte* Allocate(std::size_t size);
    // Gives back a block exactly as Allocate handed it out; false (and no
    // change) for any other address or size.  Whole pages that the release
    // leaves free go back to the system.
    bool Release(std::byte* block, std::size_t size);

private:
    void AddFreeRange(std::size_t offset, std::size_t length);
    void RemoveFreeRange(std::map<std::size_t, std::size_t>::iterator range);
    void ReturnFreePages(std::size_t freeStart, std::size_t freeEnd, std::size_t blockStart,
                         std::size_t blockEnd) const;

    // For requests of n granules (1 to kExactClasses; the last entry stands
    // for every larger one): no free range of that length lies before this
    // offset, so the first-fit walk starts there.
    static constexpr std::size_t kExactClasses = 64;
    static std::size_t ClassOf(std::size_t size);
    void NoteFreeRange(std::size_t offset, std::size_t length);
    std::array<std::size_t, kExactClasses + 2> searchFrom_{};

    std::byte* base_;
    std::size_t size_;
    std::map<std::size_t, std::size_t> freeByOffset_;           // offset -> length, coalesced
    std::set<std::pair<std::size_t, std::size_t>> freeByLength_;  // (length, offset)
    std::map<std::size_t, std::size_t> liveBlocks_;             // offset -> length
};
