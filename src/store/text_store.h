// The text store's part of the editor state: the memory pool, the text's
// line index and line buffer, the file image and the flags that follow the
// text.  One lock guards every change of the line index, the line buffer
// commit and the pool (see text_store_lock.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "store/file_image.h"
#include "store/memory_pool.h"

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
