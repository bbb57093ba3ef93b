// Where the text store hands lines to the undo journal: a deleted line, the
// old text of a committed line, and the end of the journal when the text is
// replaced.
#pragma once

#include <cstdint>

struct LineEntry;

enum class UndoTake {
    Taken,      // the journal keeps the line and owns its text from now on
    Refused,    // the journal could not keep it
    NoJournal,  // nothing records deletions
};

UndoTake UndoRecordDeletedLine(std::int32_t line, const LineEntry& entry);

// Kinds of a committed line's record.
inline constexpr int kUndoLineChanged = 1;
inline constexpr int kUndoLineInserted = 5;

// The entry as it was before the commit of line `line`.
UndoTake UndoRecordCommit(int kind, std::int32_t line, const LineEntry& entry);

// Drops the journal: the text it describes is gone.
void UndoDestroyJournal();

// Brackets a change of several lines, so that their records share one group
// and are undone as one step.
void BeginUndoGroup();
void EndUndoGroup();
