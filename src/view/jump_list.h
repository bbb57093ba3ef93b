// The jump list: the lines changed most recently, newest first, at most 100.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// Adds the line whose 1-based number `text` starts with ("%d" of the line).
// 1 when added or ignored (the same line twice in a row, an undo being
// applied), 0 when no memory was left.
int JumpListAdd(const char* text);
// The same with the number itself.
int JumpListAddLine(std::int32_t lineNumber);

// While set, additions are ignored (an undo is being applied).
void SetJumpListPaused(bool paused);

// The jump dialog's item for 0-based line `index`: "%ld " and the line's
// text, at most 259 bytes; a line beyond the text shows its number only.
std::string JumpItemText(std::int32_t index);
// Appends one item per entry to the list of `box`, newest first.
void FillJumpList(HWND box);

// Command 127: asks the frame for the jump dialog.
void GoToLineDialog();
