// The editor's own heap: memory objects sized in multiples of 65535 bytes,
// carved into blocks with an 8-byte header (object number, block size), so
// that a block is released from its pointer alone.  Requests are served first
// fit over the objects in slot order.  The first 50 objects are sized by the
// request that opens them; later ones grow geometrically, and the slot table
// grows with them, so a request fails only when the system refuses memory.
#pragma once

#include <cstdint>

#include "core/text_store.h"

// Sets up the empty slot table; false when it cannot be allocated.
bool PoolInit();
// n usable bytes, 8-byte aligned, not cleared; null after message 20 when the
// system gives no memory for an object that could hold them.
void* PoolAlloc(std::uint32_t n);
// 0 when the block went back; non-zero, with nothing changed, for a pointer
// that is not a live block of the pool.
std::uint32_t PoolFree(void* p);
// Releases every object and the slot table.
void PoolFreeAll();
