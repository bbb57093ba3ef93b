// The undo dialog's hold on the text: the lines as they were when it opened
// (sharing their texts), the journal and the jump list set aside, and the
// journal's records as the dialog shows them.  Changes made meanwhile, by
// the dialog or by typing in the main window, collect in a fresh journal;
// at the end they are kept on top of the old journal or thrown away with
// the text going back to the snapshot.
#pragma once

struct PtrList;

// Commits the line being typed and takes the snapshot, once the indexer has
// finished.  False, with nothing changed, when there was no room.
bool TakeUndoSnapshot();
bool UndoSnapshotTaken();

// The journal as it was when the snapshot was taken, newest first; null
// without a snapshot, empty when there was no journal.
PtrList* UndoRecordsShown();

// Ends the snapshot.  Keep: the text stays, the records made meanwhile go
// on top of the old journal (within its bound), so that the steps undone
// can be redone.  Revert: the text and the journal are exactly as they were
// when the snapshot was taken, and so is the modified flag, unless the text
// was written to its file meanwhile: then the file holds something else.  Texts nobody points at any more go back to
// the pool.  The view is the caller's.
void FinishUndoSnapshot(bool keep);
