#include "store/line_index.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

#include "core/editor_state.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"
#include "store/line_texts.h"
#include "store/text_store_lock.h"
#include "store/text_events.h"
#include "store/undo_hooks.h"

namespace {

constexpr LineEntry kEmptyLine{1, 0, nullptr};
constexpr std::uint32_t kInsertGrowth = 500;

// An insert grows the array by 500 entries, or by half its capacity once that
// is more: a fixed step would grow a large index again every 500 lines of a
// long paste.
std::uint32_t InsertGrowth(const LineIndex& index)
{
    return std::max(kInsertGrowth, static_cast<std::uint32_t>(index.capacity) / 2);
}

// Bytes of an array of n entries, or 0 when n is not a capacity the pool can
// serve (the product must not wrap).
std::uint32_t ArrayBytes(std::int64_t n)
{
    const auto bytes = static_cast<std::uint64_t>(n) * sizeof(LineEntry);
    if (n < 1 || n > std::numeric_limits<std::int32_t>::max() ||
        bytes > std::numeric_limits<std::uint32_t>::max()) {
        return 0;
    }
    return static_cast<std::uint32_t>(bytes);
}

// A record with room for `capacity` entries, of which the first `used` are
// held but not set yet.
LineIndex* NewIndex(std::int32_t capacity, std::int32_t used)
{
    if (ArrayBytes(capacity) == 0) {
        return nullptr;
    }
    auto* index = new (std::nothrow) LineIndex;
    if (index == nullptr) {
        return nullptr;
    }
    if (index->entries.Reserve(capacity) != LineEntries::Growth::Done) {
        delete index;
        return nullptr;
    }
    index->entries.TakeFirst(used);
    index->capacity = capacity;
    return index;
}

// True when this change is the first since the text was loaded or saved.
bool MarkDocumentModified()
{
    if (g_editor.text.documentModified) {
        return false;
    }
    g_editor.text.documentModified = true;
    return true;
}

std::int32_t& JumpLine(PtrNode* node) { return *static_cast<std::int32_t*>(node->data); }

// The jump list holds 0-based line numbers.  Lines split at a - 1 and joined
// into a - 1 carry their entries along, so the list follows from line a - 1
// on; a change at the first line moves nothing.
void FollowInsertedLine(std::int32_t a)
{
    PtrList* list = g_editor.lists.jumpList;
    if (list == nullptr || a == 0) {
        return;
    }
    for (PtrNode* node = list->head; node != nullptr; node = node->next) {
        if (JumpLine(node) >= a - 1) {
            ++JumpLine(node);
        }
    }
}

void FollowDeletedLine(std::int32_t a)
{
    PtrList* list = g_editor.lists.jumpList;
    if (list == nullptr || a == 0) {
        return;
    }
    PtrNode* cursor = list->current;
    for (PtrNode* node = list->head; node != nullptr;) {
        PtrNode* next = node->next;
        if (JumpLine(node) == a - 1) {
            if (cursor == node) {
                cursor = next;
            }
            list->current = node;
            PoolFree(PtrListRemoveCurrent(list));
        } else if (JumpLine(node) > a - 1) {
            --JumpLine(node);
        }
        node = next;
    }
    list->current = cursor;
}

}  // namespace

LineIndex* LineIndexInit(std::int32_t n)
{
    LineIndex* index = NewIndex(n, 1);
    if (index != nullptr) {
        index->entries[0] = kEmptyLine;
    }
    return index;
}

int LineIndexInsert(LineIndex* index, std::int32_t a)
{
    bool firstChange = false;
    {
        TextStoreGuard guard;
        const std::int32_t count = index->count.load(std::memory_order_relaxed);
        if (a < 0 || a > count) {
            return 0;
        }
        if (LineIndexFreeSlots(*index) == 0 && LineIndexGrow(index, InsertGrowth(*index)) == 0) {
            return 0;
        }
        if (index->entries.PrepareInsert() != LineEntries::Growth::Done) {
            ReportDiagnostic("Index Extend Error");
            return 0;
        }
        index->entries.Insert(a);
        index->entries[a] = kEmptyLine;
        index->inserted = 1;
        index->count.store(count + 1, std::memory_order_release);
        firstChange = MarkDocumentModified();
        FollowInsertedLine(a);
    }
    RaiseLineCountChanged();
    if (firstChange) {
        RaiseModifiedChanged();
    }
    return 1;
}

int LineIndexDelete(LineIndex* index, std::int32_t a)
{
    bool firstChange = false;
    {
        TextStoreGuard guard;
        const std::int32_t count = index->count.load(std::memory_order_relaxed);
        if (a < 0 || a >= count) {
            return 0;
        }
        LineEntries& entries = index->entries;
        const UndoTake take = UndoRecordDeletedLine(a, entries[a]);
        if (take == UndoTake::Refused) {
            ReportDiagnostic("Delete Index Error");
        }
        if (take != UndoTake::Taken) {
            ReleaseLineText(entries[a]);  // nothing else keeps it
        }
        entries.Erase(a);
        index->count.store(count - 1, std::memory_order_release);
        firstChange = MarkDocumentModified();
        FollowDeletedLine(a);
    }
    if (firstChange) {
        RaiseModifiedChanged();
    }
    return 1;
}

void LineIndexClear(LineIndex* index)
{
    TextStoreGuard guard;
    const std::int32_t count = index->count.load(std::memory_order_relaxed);
    for (std::int32_t i = 0; i <= count; ++i) {
        ReleaseLineText(index->entries[i]);
        index->entries[i].text = nullptr;
        index->entries[i].length = 0;
    }
    index->entries.KeepFirst();
    index->count.store(0, std::memory_order_release);
}

std::int32_t LineIndexGrow(LineIndex* index, std::uint32_t d)
{
    TextStoreGuard guard;
    const std::int64_t capacity = index->capacity;
    const std::int64_t grown = capacity + d;
    if (grown <= index->count + 1 || ArrayBytes(grown) == 0) {
        ReportDiagnostic("Index Extend Error");
        return 0;
    }
    // A lone small chunk is replaced by a larger one; keep its address for
    // the diagnostic should the pool refuse to take it back.
    const LineEntry* old = &index->entries[0];
    const void* refused = nullptr;
    switch (index->entries.Reserve(grown, &refused)) {
    case LineEntries::Growth::Done:
        break;
    case LineEntries::Growth::NoMemory:
        ReportDiagnostic("Index Extend Error");
        return 0;
    case LineEntries::Growth::OldBlockKept: {
        char text[64];
        std::snprintf(text, sizeof text, "%ld %lx %lx", static_cast<long>(capacity),
                      reinterpret_cast<unsigned long>(refused), reinterpret_cast<unsigned long>(old));
        ReportDiagnostic(text);
        return 0;
    }
    }
    index->capacity = static_cast<std::int32_t>(grown);
    return index->capacity;
}

LineIndex* LineIndexCopy(const LineIndex* source)
{
    TextStoreGuard guard;
    const std::int32_t count = source->count.load(std::memory_order_relaxed);
    auto* copy = new (std::nothrow) LineIndex;
    if (copy == nullptr) {
        return nullptr;
    }
    if (!copy->entries.CopyOf(source->entries)) {
        delete copy;
        return nullptr;
    }
    copy->capacity = source->capacity;
    copy->inserted = source->inserted;
    copy->count.store(count, std::memory_order_release);
    return copy;
}

void LineIndexDestroy(LineIndex* index, std::uint32_t flags)
{
    if (index == nullptr) {
        return;
    }
    {
        TextStoreGuard guard;
        index->entries.Release();
        index->capacity = 0;
        index->count.store(0, std::memory_order_release);
    }
    if (flags & 1) {
        delete index;
    }
}

int LineIndexAppend(LineIndex* index, const LineEntry& entry)
{
    TextStoreGuard guard;
    const std::int32_t count = index->count.load(std::memory_order_relaxed);
    if (LineIndexFreeSlots(*index) == 0 &&
        LineIndexGrow(index, static_cast<std::uint32_t>(index->capacity) / 2) == 0) {
        return 0;
    }
    // The line goes before the open line, so text typed on it while lines
    // arrive is kept.
    index->entries.InsertBeforeLast(&entry, 1);
    index->count.store(count + 1, std::memory_order_release);
    return 1;
}

std::int32_t LineIndexFreeSlots(const LineIndex& index)
{
    const std::int32_t room = std::min(index.capacity, index.entries.slots()) - 1 -
                              index.count.load(std::memory_order_relaxed);
    return std::max(room, 0);
}

std::optional<LineEntry> LineIndexEntry(const LineIndex* index, std::int32_t i)
{
    TextStoreGuard guard;
    if (i < 0 || i > index->count.load(std::memory_order_relaxed)) {
        return std::nullopt;
    }
    return index->entries[i];
}
