// Undo through the journal: putting one record's old line back, and the
// edit-retrieve command, which undoes the newest group in one go.
#pragma once

#include <cstdint>

struct PtrList;

// Puts back record n of `list` (0 = head).  False, with nothing changed,
// for a missing record, a line outside the text, or when the text store
// had no room.  The record stays in the list.
bool ApplyUndoRecord(std::int32_t n, PtrList* list);

// Command: undoes the newest group of the journal and goes to the line of
// the record that would be undone next.
void UndoLastGroup();
