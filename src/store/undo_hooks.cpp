/*
 * Forwards the store's undo calls to the journal, fixing the kind for a deleted line and passing
 * on the caller's for a commit.
 */
#include "store/undo_hooks.h"

#include "store/undo_journal.h"

UndoTake UndoRecordDeletedLine(std::int32_t line, const LineEntry& entry)
{
    return RecordUndo(kUndoLineDeleted, line, entry);
}

UndoTake UndoRecordCommit(int kind, std::int32_t line, const LineEntry& entry)
{
    return RecordUndo(kind, line, entry);
}

void UndoDestroyJournal() { DropUndoJournal(); }

void BeginUndoGroup() { OpenUndoGroup(); }
void EndUndoGroup() { CloseUndoGroup(); }
