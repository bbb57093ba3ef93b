// A doubly linked list of data pointers with a cursor node, the base of the
// undo journal, the jump list, the search history, the pipe-shell command
// list and the key macro.  Records and nodes come from the ordinary heap, the
// data from the memory pool; a list made with ownsData releases the data of
// the nodes it destroys.
#pragma once

#include <cstdint>

struct PtrNode {
    PtrNode* prev = nullptr;
    PtrNode* next = nullptr;
    void* data = nullptr;
};

struct PtrList {
    std::uint32_t ownsData = 0;
    PtrNode* head = nullptr;
    PtrNode* current = nullptr;  // cursor of walks and of PtrListRemoveCurrent
    PtrNode* tail = nullptr;
    std::int32_t count = 0;
};

enum PtrListAddMode : int {
    kPtrListStart = 0,    // the first node of an empty list
    kPtrListPrepend = 1,  // before head; current stays
    kPtrListAppend = 2,   // after tail; it becomes current
};

// An empty list, or null.
PtrList* PtrListInit(std::uint32_t ownsData);
// 1, or 0 with the list unchanged (no node, an unknown mode, or the start
// mode on a list that is not empty).
int PtrListAdd(PtrList* list, void* data, int mode);
// Prepends, first dropping the tail (and releasing its data) when the list
// holds `limit` nodes or the prepend fails.  0 when it still fails: the
// caller keeps its data.
int PtrListPushBounded(PtrList* list, void* data, std::int32_t limit);
// The same at the other end: appends, dropping the head.
int PtrListAppendBounded(PtrList* list, void* data, std::int32_t limit);
// Unlink and delete one node and answer its data (null on an empty list or
// without a current node).  A removed current node passes the cursor on.
void* PtrListRemoveHead(PtrList* list);
void* PtrListRemoveTail(PtrList* list);
void* PtrListRemoveCurrent(PtrList* list);
// Empties the destination as PtrListDestroy does, takes the source's
// ownsData and appends every data pointer of the source in order (shared,
// not copied).  0 when a node could not
// be made; the destination then holds the first ones.
int PtrListCopy(PtrList* destination, const PtrList* source);
// Deletes every node (and its data, for an owning list); with bit 0 of flags
// also the record.
void PtrListDestroy(PtrList* list, std::uint32_t flags);
