// Shift held with a key: a movement key marks the text it moves over; any
// other key runs its Shift binding.  The mark highlighting is repainted
// over all visible rows for the first movement of a run of them and over
// the rows the movement touched afterwards.
#pragma once

#include <cstdint>
#include <optional>

#include "core/mark.h"
#include "platform/keyboard.h"

// Left, Right, Up, Down, Page Up, Page Down, Home and End.
bool IsMarkingKey(std::uint8_t virtualKey);

struct RowRange {
    int first;
    int last;
};

// The rows a marking key repaints after the first one of a run: `row` is
// the cursor row after the move.  Nothing for Down on row 0.
std::optional<RowRange> RowsAfterMarkingKey(std::uint8_t virtualKey, bool boxMode, int row,
                                            const MarkState& mark, std::int32_t topLine);

// The Shift step of a key message.  A marking key starts the mark when
// there is none, runs the key's unshifted command, and extends the mark to
// where the cursor went; another key runs its Shift binding when it is a
// virtual key.  `handled` becomes whether a command ran (it stays as it was
// when nothing was looked up); a key a command took is cleared, so that
// nothing after this step sees it.
void ShiftKeyStep(CharMsg& key, bool& handled);

// Whether a run of marking keys is going on: clear at start, set by the
// first marking key, cleared by any other Shift key.  Unshifted keys and
// removing the mark leave it as it is.
bool ShiftMarkingRun();
// Ends a run, as a start of the editor finds none.
void EndShiftMarkingRun();
