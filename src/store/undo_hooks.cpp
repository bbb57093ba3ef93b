#include "store/undo_hooks.h"

// No journal records anything yet, so the text store releases the texts it
// replaces or deletes itself, and there is no journal to drop.
UndoTake UndoRecordDeletedLine(std::int32_t, const LineEntry&) { return UndoTake::NoJournal; }

UndoTake UndoRecordCommit(int, std::int32_t, const LineEntry&) { return UndoTake::NoJournal; }

void UndoDestroyJournal() {}

void BeginUndoGroup() {}
void EndUndoGroup() {}
