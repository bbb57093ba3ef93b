// The layer's table of memory objects, shared by the object calls and the
// sub-allocator that works inside them.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/system/suballocator.h"
#include "platform/types.h"

struct MemoryObject {
    std::size_t size = 0;
    std::unique_ptr<SubHeap> subHeap;  // set up by DosSubSetMem
    ULONG sharedFlags = 0;             // OBJ_* of a shared object; 0 for a private one
};

// The object whose base address is `base`, or null.  The record stays valid
// until DosFreeMem of that object; a caller never races its own object's
// release, so only the table itself needs the lock.
MemoryObject* FindMemoryObject(const void* base);
