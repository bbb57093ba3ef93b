// The text store's part of the editor state: the memory pool, the text's
// line index and line buffer, the file image and the flags that follow the
// text.  One lock guards every change of the line index, the line buffer
// commit and the pool (see store/text_store_lock.h).  The records are
// here so that the state record needs nothing above it; their operations are
// the store's (memory_pool.h, file_image.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>


struct PoolObject {
    void* base = nullptr;  // null: the slot is empty
    std::uint32_t size = 0;
    // The smallest block this object refused since a block of it was last
    // freed (0: none): the object cannot hold that or more, so the first-fit
    // walk passes it by without asking.
    std::uint32_t refused = 0;
};

struct MemoryPool {
    // The slot table starts with this many slots and doubles when they are
    // all filled, so the pool grows as long as the system gives memory.
    static constexpr std::uint16_t kSlotCount = 50;
    // slotCount slots from PoolInit on, filled in order and never emptied
    // before PoolFreeAll.
    std::unique_ptr<PoolObject[]> slots;
    std::uint32_t slotCount = 0;
    // Held for the whole of each PoolAlloc and PoolFree: the objects'
    // sub-allocator does no locking of its own.
    std::mutex mutex;
};

// A file as last read, whole, in one committed memory object (file_image.h).
struct FileImage {
    char* base = nullptr;    // null when no file has been read
    std::uint32_t size = 0;  // bytes read: base + size is the image end
};

struct LineIndex;
struct LineBuffer;

struct TextStoreState {
    MemoryPool pool;
    LineIndex* lines = nullptr;
    LineBuffer* buffer = nullptr;
    FileImage fileImage;
    std::atomic<bool> indexingActive{false};
    bool documentModified = false;
    // Counts the times the text was written to its file, so that whoever
    // puts an older state of the text back can tell the file moved on.
    std::uint32_t writes = 0;
};
