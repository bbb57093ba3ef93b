// Putting the cursor on a line found elsewhere: the view pages from where it
// was until the line is in it, and the line stands out in reverse colours.
#pragma once

#include <cstdint>

// 1 when done, 0 when the line does not exist (nothing moves).  A dirty
// line buffer is committed first (0 when that fails).  `column`
// counts from LeftColumn; a column outside 0..255 leaves the cursor column.
int GoToLine(std::int32_t line, std::int32_t column);

// Only the paging: TopLine moves by whole pages from where it is until
// `line` is in the view, and CursorRow points at it; nothing is drawn and
// the line is not checked out.  False, with nothing changed, when the line
// does not exist (the open line does).
bool PageViewTo(std::int32_t line);
