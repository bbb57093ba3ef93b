// DosAllocMem and DosFreeMem: an object is an anonymous private mapping whose
// pages are committed when first touched and read as zeros then.

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/windows/lasting.h"
#include "platform/dos.h"
#include "platform/system/memory_objects_internal.h"
#include "platform/testing/test_hooks_memory.h"

namespace {

std::atomic<unsigned long> g_refusedSize{0};  // 0: none refused

struct ObjectTable {
    std::mutex mutex;
    std::map<std::uintptr_t, MemoryObject> objects;  // by base address
};

ObjectTable& Table()
{
    return layer::Lasting<ObjectTable>();
}

int ProtectionFor(ULONG flags)
{
    int protection = PROT_NONE;
    if (flags & PAG_READ) {
        protection |= PROT_READ;
    }
    if (flags & PAG_WRITE) {
        protection |= PROT_WRITE;
    }
    return protection;
}

}  // namespace

namespace testhooks {
void RefuseMemoryObjects(unsigned long leastSize) { g_refusedSize.store(leastSize); }
}  // namespace testhooks

MemoryObject* FindMemoryObject(const void* base)
{
    ObjectTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(base));
    return found == table.objects.end() ? nullptr : &found->second;
}

APIRET DosAllocMem(void** base, ULONG size, ULONG flags)
{
    const int protection = ProtectionFor(flags);
    if (base == nullptr || size == 0 || protection == PROT_NONE) {
        return ERROR_INVALID_PARAMETER;
    }
    if (const unsigned long refused = g_refusedSize.load(); refused != 0 && size >= refused) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    void* mapping =
        mmap(nullptr, size, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    ObjectTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.objects[reinterpret_cast<std::uintptr_t>(mapping)].size = size;
    *base = mapping;
    return NO_ERROR;
}

APIRET DosFreeMem(void* base)
{
    ObjectTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(base));
    if (found == table.objects.end()) {
        return ERROR_INVALID_ADDRESS;
    }
    munmap(base, found->second.size);
    // The sub-allocator's bookkeeping goes with the object, so a later object
    // at the same address starts clean.
    table.objects.erase(found);
    return NO_ERROR;
}
