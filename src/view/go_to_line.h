// Putting the cursor on a line found elsewhere: the view pages from where it
// was until the line is in it, and the line stands out in reverse colours.
#pragma once

#include <cstdint>

// 1 when done, 0 when the line does not exist (nothing moves).  `column`
// counts from LeftColumn; a column outside 0..255 leaves the cursor column.
int GoToLine(std::int32_t line, std::int32_t column);
