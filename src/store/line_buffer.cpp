/*
 * Loads a line from the index into a working buffer and writes it back, holding the text-store
 * lock while the index is in use. CheckOutLine comes first, then edits to the buffer, then
 * CommitLine, which gets the new block, offers the old entry to undo and only then overwrites it.
 * The open line can move while checked out, so CommitLine and LinesWithText ask CommitTarget where
 * it lies now.
 */
#include "store/line_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/editor_state.h"
#include "store/indexer.h"
#include "store/line_index.h"
#include "store/memory_pool.h"
#include "store/line_texts.h"
#include "store/text_store_lock.h"
#include "store/text_events.h"
#include "store/undo_hooks.h"

namespace {

// The entry the buffer commits into: the current line, or the open line
// wherever the lines appended since the check-out have moved it.
std::int64_t CommitTarget(const LineBuffer& buffer)
{
    std::int64_t line = std::int64_t{g_editor.view.topLine} + g_editor.view.cursorRow;
    if (buffer.openLine) {
        line += static_cast<std::int64_t>(LinesAppendedByIndexer() - buffer.appendedAtCheckOut);
    }
    return line;
}

}  // namespace

LineBuffer* LineBufferInit(LineIndex* index, std::uint16_t size)
{
    auto* buffer = new (std::nothrow) LineBuffer;
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer->data = static_cast<char*>(PoolAlloc(size));
    if (buffer->data == nullptr) {
        delete buffer;
        return nullptr;
    }
    buffer->index = index;
    buffer->size = size;
    return buffer;
}

// The index must exist first: the buffer keeps the pointer found here and the calls below reach
// the index through it.
void CreateLineBuffer() { g_editor.text.buffer = LineBufferInit(g_editor.text.lines, kLineBufferSize); }

void LineBufferDestroy(LineBuffer* buffer)
{
    if (buffer != nullptr) {
        PoolFree(buffer->data);
        delete buffer;
    }
}

void CheckOutLine(std::int32_t i)
{
    LineBuffer* buffer = g_editor.text.buffer;
    if (buffer == nullptr) {
        return;
    }
    TextStoreGuard guard;
    const std::int32_t count = buffer->index->count.load(std::memory_order_acquire);
    // i == count is accepted because the open line has an entry of its own after the counted ones;
    // outside that range the line loads as empty.
    const LineEntry entry = i >= 0 && i <= count ? buffer->index->entries[i] : LineEntry{};
    // Exactly the line's bytes: a NUL inside it is kept with what follows.
    const std::uint16_t length = entry.text == nullptr ? 0 : std::min(entry.length, buffer->size);
    if (length > 0) {
        std::memcpy(buffer->data, entry.text, length);
    }
    buffer->length = length;
    buffer->dirty = 0;
    buffer->openLine = i >= count;
    buffer->appendedAtCheckOut = LinesAppendedByIndexer();
}

bool CommitLine()
{
    LineBuffer* buffer = g_editor.text.buffer;
    if (buffer == nullptr) {
        return true;
    }
    LineIndex* index = buffer->index;
    // Changes are noted under the lock and announced after the block ends, so the event handlers
    // run without this guard.
    bool firstChange = false;
    std::int64_t changedLine = -1;
    {
        TextStoreGuard guard;
        if (buffer->dirty == 0 && index->inserted == 0) {
            return true;
        }
        const std::int64_t line = CommitTarget(*buffer);
        if (line < 0 || line > index->count.load(std::memory_order_relaxed)) {
            return false;  // not a line of the text: nothing to commit into
        }
        // The new text first: without it nothing may change.
        char* text = nullptr;
        if (buffer->length > 0) {
            text = static_cast<char*>(PoolAlloc(buffer->length));
            if (text == nullptr) {
                return false;
            }
            std::memcpy(text, buffer->data, buffer->length);
        }
        firstChange = !g_editor.text.documentModified;
        g_editor.text.documentModified = true;
        int kind = kUndoLineChanged;
        // A freshly inserted line is committed even when the buffer is clean. It leaves
        // changedLine at -1, so RaiseLineCommitted is not called for it.
        if (index->inserted != 0) {
            kind = kUndoLineInserted;
            index->inserted = 0;
        } else {
            changedLine = line;
        }
        LineEntry& entry = index->entries[line];
        // Has to come before the entry is overwritten, which drops its pointer to the old text:
        // either the journal has taken that over or it is released here.
        switch (UndoRecordCommit(kind, static_cast<std::int32_t>(line), entry)) {
        case UndoTake::Taken:
            break;
        case UndoTake::Refused:
            ReportDiagnostic("SwapString Error");
            ReleaseLineText(entry);
            break;
        case UndoTake::NoJournal:
            ReleaseLineText(entry);
            break;
        }
        entry = LineEntry{1, buffer->length, text};
        buffer->dirty = 0;
    }
    if (changedLine >= 0) {
        RaiseLineCommitted(changedLine);
    }
    if (firstChange) {
        RaiseModifiedChanged();
    }
    return true;
}

std::int32_t LinesWithText()
{
    const LineBuffer* buffer = g_editor.text.buffer;
    if (buffer == nullptr) {
        return 0;
    }
    TextStoreGuard guard;
    const std::int32_t count = buffer->index->count.load(std::memory_order_acquire);
    const LineEntry& open = buffer->index->entries[count];
    // A checked-out open line is judged by the buffer, as its entry may be out of date: count 10,
    // an empty entry 10 and 3 bytes typed give 11.
    const bool typed = buffer->openLine && CommitTarget(*buffer) == count
                           ? buffer->length > 0
                           : open.text != nullptr && open.length > 0;
    return count + (typed ? 1 : 0);
}
