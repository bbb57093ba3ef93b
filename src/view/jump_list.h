// The jump list: the lines changed most recently, newest first, at most 100.
#pragma once

#include <cstdint>

// Adds the line whose 1-based number `text` starts with ("%d" of the line).
// 1 when added or ignored (the same line twice in a row, an undo being
// applied), 0 when no memory was left.
int JumpListAdd(const char* text);
// The same with the number itself.
int JumpListAddLine(std::int32_t lineNumber);

// While set, additions are ignored (an undo is being applied).
void SetJumpListPaused(bool paused);
