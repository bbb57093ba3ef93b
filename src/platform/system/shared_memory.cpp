// Shared objects are memory objects with OBJ_* flags: DosFreeMem frees them
// with the rest, and a freed address never still reads as shared.
#include "platform/shared_memory.h"

#include <atomic>
#include <cstring>

#include "platform/dos.h"
#include "platform/system/memory_objects_internal.h"
#include "platform/system/shared_memory_internal.h"
#include "platform/testing/test_hooks_copies.h"

namespace {

std::atomic<bool> failAllocations{false};

}  // namespace

namespace testhooks {

void FailSharedMemory(bool fail) { failAllocations = fail; }

}  // namespace testhooks

APIRET DosAllocSharedMem(void** base, PCSZ name, ULONG size, ULONG flags)
{
    if (base == nullptr || name != nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (failAllocations) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    void* object = nullptr;
    const APIRET rc = DosAllocMem(&object, size, flags);
    if (rc != NO_ERROR) {
        return rc;
    }
    FindMemoryObject(object)->sharedFlags = flags & (OBJ_GIVEABLE | OBJ_GETTABLE);
    *base = object;
    return NO_ERROR;
}

APIRET DosGetSharedMem(const void* base, ULONG /*flags*/)
{
    const MemoryObject* object = FindMemoryObject(base);
    return object != nullptr && (object->sharedFlags & OBJ_GETTABLE) ? NO_ERROR
                                                                      : ERROR_INVALID_ADDRESS;
}

namespace layer {

bool TakeGivenObject(MRESULT result, std::string* bytes)
{
    void* base = reinterpret_cast<void*>(result);
    const MemoryObject* object = result != 0 ? FindMemoryObject(base) : nullptr;
    if (object == nullptr || !(object->sharedFlags & OBJ_GIVEABLE)) {
        return false;
    }
    bytes->assign(static_cast<const char*>(base), object->size);
    DosFreeMem(base);
    return true;
}

// One byte more than arrived, left zero: whoever reads the answer as a
// string stops inside the object even when the sender left out the end.
void* MakeReceivedObject(std::string_view bytes)
{
    void* object = nullptr;
    if (bytes.empty() ||
        DosAllocSharedMem(&object, nullptr, static_cast<ULONG>(bytes.size() + 1),
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE) != NO_ERROR) {
        return nullptr;
    }
    std::memcpy(object, bytes.data(), bytes.size());
    return object;
}

}  // namespace layer
