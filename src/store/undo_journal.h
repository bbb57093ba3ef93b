// The undo journal: one record per change of a line (its entry as it was),
// newest first, at most kUndoJournalLimit.  Records carry a group number so
// that a change of many lines is undone as one step.  Records are pool
// blocks and own the old texts they hold.
#pragma once

#include <cstdint>

#include "store/undo_hooks.h"

struct LineEntry;
struct PtrList;

inline constexpr int kUndoLineDeleted = 2;
inline constexpr std::int32_t kUndoJournalLimit = 2000;

struct UndoRecord {
    std::uint16_t kind = 0;   // kUndoLineChanged, kUndoLineDeleted, kUndoLineInserted
    std::uint16_t owned = 0;  // the entry's owned flag before the change
    const char* text = nullptr;
    std::int32_t line = 0;
    std::uint32_t length = 0;
    std::int32_t group = 0;
};

// The journal, or null before the first record.
PtrList* UndoJournal();
// Record n of a list (0 = head), or null.
UndoRecord* UndoRecordAt(const PtrList* list, std::int32_t n);

// Records `entry`, the state of `line` before a change of `kind`.  Taken
// when the journal keeps it, NoJournal while recording is suspended (the
// caller releases the text), Refused when no record could be made.
UndoTake RecordUndo(int kind, std::int32_t line, const LineEntry& entry);

// While suspended nothing is recorded: undo itself runs so.
void SuspendUndoRecording(bool suspended);
bool UndoRecordingSuspended();

// Grouping: records made between the two share one group number.
void OpenUndoGroup();
void CloseUndoGroup();

// Releases a record taken out of the journal, with the old text it owns.
void ReleaseUndoRecord(UndoRecord* record);
// The journal taken away: the editor goes on with none until the next
// record or SetUndoJournal.
PtrList* TakeUndoJournal();
// Makes `journal` the journal; the one there is left to the caller.
void SetUndoJournal(PtrList* journal);
// Pushes a record made elsewhere onto the journal (created when missing),
// within the bound.  False when it could not be placed: the caller keeps it.
bool PushUndoRecord(UndoRecord* record);
// Releases every record and the journal.
void DropUndoJournal();
