// Where the line index hands a deleted line to the undo journal.
#pragma once

#include <cstdint>

struct LineEntry;

enum class UndoTake {
    Taken,      // the journal keeps the line and owns its text from now on
    Refused,    // the journal could not keep it
    NoJournal,  // nothing records deletions
};

UndoTake UndoRecordDeletedLine(std::int32_t line, const LineEntry& entry);
