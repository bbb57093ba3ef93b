/*
 * Keeps caller-supplied pointers in a doubly linked list with a cursor. Adding allocates a node,
 * and the three removals share one unlinking routine that hands the data back to the caller
 * unreleased. Data goes to the pool only when a bounded add drops a node, whatever ownsData says,
 * or when an owning list is destroyed.
 */
#include "store/ptr_list.h"

#include <new>

#include "store/memory_pool.h"

namespace {

void StartWith(PtrList* list, PtrNode* node)
{
    list->head = list->tail = list->current = node;
    list->count = 1;
}

// Unlinks a node of the list (none: nothing happens), moves head and tail
// past it, hands a cursor on it to `nextCurrent`, deletes it and answers its
// data.
void* Remove(PtrList* list, PtrNode* node, PtrNode* nextCurrent)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (list->current == node) {
        list->current = nextCurrent;
    }
    (node->prev ? node->prev->next : list->head) = node->next;
    (node->next ? node->next->prev : list->tail) = node->prev;
    --list->count;
    void* data = node->data;
    delete node;
    return data;
}

void ReleaseData(void* data)
{
    if (data != nullptr) {
        PoolFree(data);
    }
}

// Adds at one end; when the list is full or the add fails, drops the node at
// the other end with its data and tries once more.
int AddBounded(PtrList* list, void* data, std::int32_t limit, int mode, void* (*dropOther)(PtrList*))
{
    // With limit 3 and three nodes, one is dropped and the count ends at 3 again. At most one node
    // goes per call, so a list already at 5 stays at 5, and an empty list takes the node even when
    // the limit is 0. If the second try fails too, the dropped node is still gone.
    if (list->count < limit && PtrListAdd(list, data, mode)) {
        return 1;
    }
    if (list->count > 0) {
        ReleaseData(dropOther(list));
    }
    return PtrListAdd(list, data, mode);
}

}  // namespace

PtrList* PtrListInit(std::uint32_t ownsData)
{
    auto* list = new (std::nothrow) PtrList;
    if (list != nullptr) {
        list->ownsData = ownsData;
    }
    return list;
}

int PtrListAdd(PtrList* list, void* data, int mode)
{
    const bool empty = list->count == 0;
    // Starting over a non-empty list would orphan its nodes.
    if ((mode == kPtrListStart && !empty) ||
        (mode != kPtrListStart && mode != kPtrListPrepend && mode != kPtrListAppend)) {
        return 0;
    }
    auto* node = new (std::nothrow) PtrNode{nullptr, nullptr, data};
    if (node == nullptr) {
        return 0;
    }
    if (empty) {
        StartWith(list, node);
    } else if (mode == kPtrListPrepend) {
        node->next = list->head;
        list->head->prev = node;
        list->head = node;
        ++list->count;
    } else {
        node->prev = list->tail;
        list->tail->next = node;
        // Appending moves the cursor to the new node, while prepending to a non-empty list leaves
        // it where it was.
        list->tail = list->current = node;
        ++list->count;
    }
    return 1;
}

int PtrListPushBounded(PtrList* list, void* data, std::int32_t limit)
{
    return AddBounded(list, data, limit, kPtrListPrepend, PtrListRemoveTail);
}

int PtrListAppendBounded(PtrList* list, void* data, std::int32_t limit)
{
    return AddBounded(list, data, limit, kPtrListAppend, PtrListRemoveHead);
}

void* PtrListRemoveHead(PtrList* list)
{
    PtrNode* node = list->head;
    return Remove(list, node, node ? node->next : nullptr);
}

void* PtrListRemoveTail(PtrList* list)
{
    PtrNode* node = list->tail;
    return Remove(list, node, node ? node->prev : nullptr);
}

void* PtrListRemoveCurrent(PtrList* list)
{
    PtrNode* node = list->current;
    // When the cursor stood on the tail it becomes null even if other nodes remain, and a further
    // call then removes nothing.
    return Remove(list, node, node ? node->next : nullptr);
}

int PtrListCopy(PtrList* destination, const PtrList* source)
{
    // Flags 0 empties the destination but keeps its record for the adds below. The copy's cursor
    // ends on its last node, wherever the source's stands, and a failed add leaves the nodes
    // copied so far.
    PtrListDestroy(destination, 0);
    destination->ownsData = source->ownsData;
    for (const PtrNode* node = source->head; node != nullptr; node = node->next) {
        if (!PtrListAdd(destination, node->data, kPtrListAppend)) {
            return 0;
        }
    }
    return 1;
}

void PtrListDestroy(PtrList* list, std::uint32_t flags)
{
    if (list == nullptr) {
        return;
    }
    for (PtrNode* node = list->head; node != nullptr;) {
        PtrNode* next = node->next;
        if (list->ownsData) {
            ReleaseData(node->data);
        }
        delete node;
        node = next;
    }
    list->head = list->current = list->tail = nullptr;
    list->count = 0;
    if (flags & 1) {
        delete list;
    }
}
