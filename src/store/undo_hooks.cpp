#include "store/undo_hooks.h"

// No journal records deletions yet, so the line index keeps releasing the
// texts of the lines it deletes.
UndoTake UndoRecordDeletedLine(std::int32_t, const LineEntry&) { return UndoTake::NoJournal; }
