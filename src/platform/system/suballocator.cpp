// First fit over an ordered map of free ranges, with a length index so that a
// full object answers "no room" without walking its fragments.

#include "platform/system/suballocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/dos.h"
#include "platform/system/memory_objects_internal.h"

namespace {

// Asked of the system once and kept. The masks in PageDown and PageUp depend on it being a power
// of two.
std::uintptr_t PageSize()
{
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::uintptr_t PageDown(std::uintptr_t address) { return address & ~(PageSize() - 1); }
// An address already on a page boundary stays where it is: with 4096-byte pages, 4096 stays 4096
// and 4097 becomes 8192.
std::uintptr_t PageUp(std::uintptr_t address) { return PageDown(address + PageSize() - 1); }

// Rounds a request up to whole granules; 0 when it cannot be represented.
std::size_t GranuleSize(ULONG size)
{
    // 13 becomes 16, and 0 stays 0, so a zero request is refused by the same test as an oversized
    // one.
    const std::size_t rounded =
        (static_cast<std::size_t>(size) + SubHeap::kGranule - 1) & ~(SubHeap::kGranule - 1);
    return rounded > 0xFFFFFFFFu ? 0 : rounded;
}

// Null both for an unknown address and for an object without a sub-heap, so callers answer the two
// cases alike.
SubHeap* SubHeapOf(const void* base)
{
    MemoryObject* object = FindMemoryObject(base);
    return object == nullptr ? nullptr : object->subHeap.get();
}

}  // namespace

// The heap begins as one free range at offset 0. The zeros in searchFrom_ are already correct for
// it, so NoteFreeRange is not needed here.
SubHeap::SubHeap(std::byte* base, std::size_t size) : base_(base), size_(size & ~(kGranule - 1))
{
    if (size_ > 0) {
        AddFreeRange(0, size_);
    }
}

std::byte* SubHeap::Allocate(std::size_t size)
{
    // The last entry of freeByLength_ is the longest range. Once it is known to be long enough,
    // the walk below must find a fit.
    if (size == 0 || size % kGranule != 0 || freeByLength_.empty() ||
        freeByLength_.rbegin()->first < size) {
        return nullptr;
    }
    const auto fits = [size](const auto& free) { return free.second >= size; };
    const std::size_t sizeClass = ClassOf(size);
    // Skipping ahead is sound only while searchFrom_ never lies beyond a range that would fit;
    // NoteFreeRange keeps that true on each release.
    auto range = std::find_if(freeByOffset_.lower_bound(searchFrom_[sizeClass]),
                              freeByOffset_.end(), fits);
    if (range == freeByOffset_.end()) {
        range = std::find_if(freeByOffset_.begin(), freeByOffset_.end(), fits);  // not reached
    }
    const auto [offset, length] = *range;
    // Larger requests share one class but differ in length, so a fit for one says nothing about a
    // shorter one. Their entry therefore stays 0 and they walk from the start.
    if (sizeClass <= kExactClasses) {
        searchFrom_[sizeClass] = offset;  // every range before it is shorter
    }
    // The block is cut from the front: 24 bytes out of a range of 64 at offset 0 leave 40 at
    // offset 24. Both indexes must change together.
    if (length > size) {
        // The range keeps its place among the others: its nodes are reused.
        auto byLength = freeByLength_.extract({length, offset});
        byLength.value() = {length - size, offset + size};
        freeByLength_.insert(std::move(byLength));
        // The increment moves range to the next entry before the node is taken out, which keeps it
        // valid as the insertion hint.
        auto byOffset = freeByOffset_.extract(range++);
        byOffset.key() = offset + size;
        byOffset.mapped() = length - size;
        freeByOffset_.insert(range, std::move(byOffset));
    } else {
        RemoveFreeRange(range);
    }
    // The hint saves time only when the block lies above all live ones; elsewhere the insertion is
    // still correct, just slower.
    liveBlocks_.emplace_hint(liveBlocks_.end(), offset, size);
    return base_ + offset;
}

// Merges the block with free neighbours on both sides, so no two free ranges ever touch. With 0-16
// and 40-64 free, releasing 16-40 leaves the single range 0-64.
bool SubHeap::Release(std::byte* block, std::size_t size)
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto start = reinterpret_cast<std::uintptr_t>(base_);
    if (address < start || address >= start + size_) {
        return false;
    }
    const std::size_t offset = address - start;
    const auto live = liveBlocks_.find(offset);
    // An offset that is not the start of a live block, including one already released, or a
    // different length is refused before anything changes.
    if (live == liveBlocks_.end() || live->second != size) {
        return false;
    }
    liveBlocks_.erase(live);

    std::size_t freeStart = offset;
    std::size_t freeEnd = offset + size;
    auto after = freeByOffset_.lower_bound(offset);
    // The following range is absorbed first, so that freeEnd is final when the preceding range
    // grows or a new one is entered.
    if (after != freeByOffset_.end() && after->first == freeEnd) {
        freeEnd += after->second;
        freeByLength_.erase({after->second, after->first});
        after = freeByOffset_.erase(after);
    }
    if (after != freeByOffset_.begin()) {
        if (auto before = std::prev(after); before->first + before->second == offset) {
            // The range before grows in place: its offset keeps its order.
            freeStart = before->first;
            // The set entry is found by the old length, so it has to be taken out before the next
            // line overwrites that length.
            auto byLength = freeByLength_.extract({before->second, before->first});
            before->second = freeEnd - freeStart;
            byLength.value() = {before->second, freeStart};
            freeByLength_.insert(std::move(byLength));
            NoteFreeRange(freeStart, freeEnd - freeStart);
            ReturnFreePages(freeStart, freeEnd, offset, offset + size);
            return true;
        }
    }
    freeByOffset_.emplace_hint(after, freeStart, freeEnd - freeStart);
    freeByLength_.emplace(freeEnd - freeStart, freeStart);
    NoteFreeRange(freeStart, freeEnd - freeStart);
    ReturnFreePages(freeStart, freeEnd, offset, offset + size);
    return true;
}

std::size_t SubHeap::ClassOf(std::size_t size)
{
    // Lengths of 1 to 64 granules have a class each and everything longer falls into 65: 24 bytes
    // give 3, 800 bytes give 65.
    return std::min(size / kGranule, kExactClasses + 1);
}

// A range that became free, or longer, may be the first fit of every class
// up to its length.
void SubHeap::NoteFreeRange(std::size_t offset, std::size_t length)
{
    // A range of 24 bytes can serve requests of 1, 2 or 3 granules, so those starting points move
    // down to its offset if they lay above it; longer classes are unaffected.
    for (std::size_t c = 1, last = ClassOf(length); c <= last; ++c) {
        searchFrom_[c] = std::min(searchFrom_[c], offset);
    }
}

void SubHeap::AddFreeRange(std::size_t offset, std::size_t length)
{
    freeByOffset_.emplace(offset, length);
    freeByLength_.emplace(length, offset);
}

void SubHeap::RemoveFreeRange(std::map<std::size_t, std::size_t>::iterator range)
{
    // The length entry goes first because its key is read through the iterator, which the second
    // erase invalidates.
    freeByLength_.erase({range->second, range->first});
    freeByOffset_.erase(range);
}

// Only pages the released block touched can have become wholly free: every
// other wholly free page was handed back when it became free.
void SubHeap::ReturnFreePages(std::size_t freeStart, std::size_t freeEnd, std::size_t blockStart,
                              std::size_t blockEnd) const
{
    const auto start = reinterpret_cast<std::uintptr_t>(base_);
    // Limits the range to whole pages that are free and that the block touched. With 4096-byte
    // pages and an aligned base, releasing 3000-5000 inside a free range of 1000-9000 hands back
    // 4096-8192.
    const std::uintptr_t first = std::max(PageUp(start + freeStart), PageDown(start + blockStart));
    const std::uintptr_t last = std::min(PageDown(start + freeEnd), PageUp(start + blockEnd));
    if (first < last) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}

APIRET DosSubSetMem(void* base, ULONG flags, ULONG size)
{
    MemoryObject* object = FindMemoryObject(base);
    if (object == nullptr) {
        return ERROR_INVALID_ADDRESS;
    }
    // Growing and serialised heaps are not offered: the pool neither grows its
    // objects nor lets the layer lock for it.
    const bool supported = (flags & DOSSUB_INIT) && !(flags & (DOSSUB_GROW | DOSSUB_SERIALIZE));
    // An object that already has a sub-heap is refused, so live blocks cannot be forgotten by a
    // second call; DosSubUnsetMem must come first.
    if (!supported || size < SubHeap::kGranule || size > object->size || object->subHeap) {
        return ERROR_INVALID_PARAMETER;
    }
    object->subHeap.reset(new (std::nothrow) SubHeap(static_cast<std::byte*>(base), size));
    return object->subHeap ? NO_ERROR : ERROR_NOT_ENOUGH_MEMORY;
}

APIRET DosSubAllocMem(void* base, void** block, ULONG size)
{
    SubHeap* heap = SubHeapOf(base);
    if (heap == nullptr) {
        return ERROR_INVALID_ADDRESS;
    }
    const std::size_t granules = GranuleSize(size);
    if (block == nullptr || granules == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::byte* found = heap->Allocate(granules);
    if (found == nullptr) {
        return ERROR_DOSSUB_NOMEM;
    }
    *block = found;
    return NO_ERROR;
}

APIRET DosSubFreeMem(void* base, void* block, ULONG size)
{
    SubHeap* heap = SubHeapOf(base);
    if (heap == nullptr) {
        return ERROR_INVALID_ADDRESS;
    }
    const std::size_t granules = GranuleSize(size);
    // The caller passes the size it asked for, and the same rounding as in DosSubAllocMem makes it
    // match the recorded length: 13 and 16 both free a 16-byte block.
    if (granules == 0 || !heap->Release(static_cast<std::byte*>(block), granules)) {
        return ERROR_DOSSUB_BADBLOCK;
    }
    return NO_ERROR;
}

APIRET DosSubUnsetMem(void* base)
{
    MemoryObject* object = FindMemoryObject(base);
    if (object == nullptr || !object->subHeap) {
        return ERROR_INVALID_ADDRESS;
    }
    // Drops the bookkeeping only. The object's memory stays allocated, and blocks handed out
    // earlier can no longer be freed one by one.
    object->subHeap.reset();
    return NO_ERROR;
}
