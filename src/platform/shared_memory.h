// Shared memory objects: a block one copy hands to another (the answer to a
// file-path query) or to the clipboard.  Only unnamed objects are offered.
// DosFreeMem (dos.h) frees them like any other object.
#pragma once

#include "platform/types.h"

// Allocates an unnamed object of `size` bytes; `flags` are PAG_* and OBJ_*
// (dos.h).  `name` must be null.  Pages read as zeros until written.
APIRET DosAllocSharedMem(void** base, PCSZ name, ULONG size, ULONG flags);
// 0 when `base` is a live gettable object of this process: one it allocated
// or one that arrived from another copy.
APIRET DosGetSharedMem(const void* base, ULONG flags);
