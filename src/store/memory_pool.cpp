#include "store/memory_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/editor_state.h"
#include "platform/dos.h"
#include "store/text_store_lock.h"

namespace {

constexpr std::uint64_t kObjectUnit = 65535;
constexpr std::uint64_t kLargestObject = 0xFFFFFFFF;
constexpr ULONG kMemoryShortMessage = 20;

// Laid before the caller's bytes.  On every host it stays 8 bytes: the
// object is named by its slot number (slot index + 1), not by its address.
struct BlockHeader {
    std::uint32_t objectNumber;
    std::uint32_t blockSize;
};
static_assert(sizeof(BlockHeader) == 8);

enum class Failure { None, MemoryShort, SubSetFailed };

MemoryPool& Pool() { return g_editor.text.pool; }

std::uint64_t BlockSizeFor(std::uint32_t n) { return (std::uint64_t{n} & ~std::uint64_t{7}) + 16; }

// The smallest multiple of the unit above n.  Just below a multiple the
// header makes the block longer than that, so the object takes one unit
// more: otherwise every empty slot would be filled with an object too small
// for the block.  The sub-allocator hands out whole 8-byte granules.
std::uint64_t ObjectSizeFor(std::uint32_t n, std::uint64_t blockSize)
{
    std::uint64_t size = (n / kObjectUnit + 1) * kObjectUnit;
    if ((size & ~std::uint64_t{7}) < blockSize) {
        size += kObjectUnit;
    }
    return size;
}

// Past the first kSlotCount objects, which are sized by the request alone,
// every new object is at least twice the one before, up to kLargestGeneral:
// a large text is carved from a few dozen objects, not from thousands.
constexpr std::uint32_t kLargestGeneralUnits = 1024;  // 64 MiB

std::uint64_t ObjectSizeForSlot(std::uint32_t slot, std::uint64_t requestSize)
{
    if (slot < MemoryPool::kSlotCount) {
        return requestSize;
    }
    const std::uint32_t doublings = std::min<std::uint32_t>(slot - MemoryPool::kSlotCount + 1, 10);
    const std::uint64_t general = kObjectUnit * std::min(std::uint32_t{1} << doublings,
                                                         kLargestGeneralUnits);
    return std::max(general, requestSize);
}

// Doubles the slot table once every slot holds an object.
bool MakeRoomForSlot(MemoryPool& pool)
{
    if (pool.slotCount > 0 && pool.slots[pool.slotCount - 1].base == nullptr) {
        return true;
    }
    const std::uint64_t grown = std::uint64_t{pool.slotCount} * 2;
    if (grown > 0xFFFFFFFFu) {
        return false;
    }
    std::unique_ptr<PoolObject[]> slots(new (std::nothrow) PoolObject[grown]{});
    if (!slots) {
        return false;
    }
    std::copy(pool.slots.get(), pool.slots.get() + pool.slotCount, slots.get());
    pool.slots = std::move(slots);
    pool.slotCount = static_cast<std::uint32_t>(grown);
    return true;
}

void* AllocateLocked(MemoryPool& pool, std::uint32_t blockSize, std::uint64_t requestObjectSize,
                     Failure& failure)
{
    for (std::uint32_t i = 0;; ++i) {
        if (i == pool.slotCount && !MakeRoomForSlot(pool)) {
            failure = Failure::MemoryShort;
            return nullptr;
        }
        PoolObject& slot = pool.slots[i];
        if (slot.base == nullptr) {
            const std::uint64_t objectSize = ObjectSizeForSlot(i, requestObjectSize);
            void* base = nullptr;
            if (objectSize > kLargestObject ||
                DosAllocMem(&base, static_cast<ULONG>(objectSize), PAG_READ | PAG_WRITE) !=
                    NO_ERROR) {
                failure = Failure::MemoryShort;
                return nullptr;
            }
            slot = {base, static_cast<std::uint32_t>(objectSize), 0};
            if (DosSubSetMem(base, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, slot.size) != NO_ERROR) {
                failure = Failure::SubSetFailed;
                return nullptr;
            }
        }
        if (slot.refused != 0 && blockSize >= slot.refused) {
            continue;
        }
        void* block = nullptr;
        if (DosSubAllocMem(slot.base, &block, blockSize) == NO_ERROR) {
            const BlockHeader header{i + 1, blockSize};
            std::memcpy(block, &header, sizeof header);
            return static_cast<std::byte*>(block) + sizeof header;
        }
        slot.refused = blockSize;
    }
}

// The slot whose object holds p past a header's room, or -1.  The header is
// read only once p is known to lie inside one of the pool's objects.
std::int64_t SlotHolding(const MemoryPool& pool, const void* p)
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    for (std::uint32_t i = 0; i < pool.slotCount; ++i) {
        const auto base = reinterpret_cast<std::uintptr_t>(pool.slots[i].base);
        if (base == 0) {
            break;  // slots fill in order
        }
        if (address >= base + sizeof(BlockHeader) && address < base + pool.slots[i].size) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

}  // namespace

bool PoolInit()
{
    MemoryPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (!pool.slots) {
        pool.slots.reset(new (std::nothrow) PoolObject[MemoryPool::kSlotCount]{});
        pool.slotCount = pool.slots ? MemoryPool::kSlotCount : 0;
    }
    return pool.slots != nullptr;
}

void* PoolAlloc(std::uint32_t n)
{
    const std::uint64_t blockSize = BlockSizeFor(n);
    const std::uint64_t objectSize = ObjectSizeFor(n, blockSize);
    Failure failure = Failure::MemoryShort;
    void* result = nullptr;
    {
        MemoryPool& pool = Pool();
        std::lock_guard lock(pool.mutex);
        if (!pool.slots) {
            return nullptr;
        }
        // A request within a few bytes of 4 GiB needs an object beyond what a
        // 32-bit size can name.
        if (objectSize <= kLargestObject) {
            result = AllocateLocked(pool, static_cast<std::uint32_t>(blockSize), objectSize,
                                    failure);
        }
    }
    // Boxes come after the pool's mutex is let go: a box runs a message loop
    // whose painting may need the pool.
    if (result == nullptr) {
        if (failure == Failure::SubSetFailed) {
            ReportDiagnostic("SubSetError On GetMem");
        } else {
            ReportMessage(kMemoryShortMessage);
        }
    }
    return result;
}

std::uint32_t PoolFree(void* p)
{
    MemoryPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (!pool.slots || p == nullptr) {
        return ERROR_INVALID_ADDRESS;
    }
    const std::int64_t slot = SlotHolding(pool, p);
    if (slot < 0) {
        return ERROR_INVALID_ADDRESS;
    }
    auto* block = static_cast<std::byte*>(p) - sizeof(BlockHeader);
    BlockHeader header;
    std::memcpy(&header, block, sizeof header);
    if (header.objectNumber != static_cast<std::uint32_t>(slot + 1)) {
        return ERROR_INVALID_ADDRESS;
    }
    // The sub-allocator refuses anything but a live block of exactly this size.
    PoolObject& object = pool.slots[slot];
    const APIRET rc = DosSubFreeMem(object.base, block, header.blockSize);
    if (rc == NO_ERROR) {
        object.refused = 0;  // the freed room may serve any size again
    }
    return rc;
}

void PoolFreeAll()
{
    MemoryPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (!pool.slots) {
        return;
    }
    for (std::uint32_t i = 0; i < pool.slotCount; ++i) {
        if (pool.slots[i].base != nullptr) {
            DosFreeMem(pool.slots[i].base);
        }
    }
    pool.slots.reset();
    pool.slotCount = 0;
}
