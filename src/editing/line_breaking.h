// Enter: the current line is split at the cursor and the cursor goes to the
// start of the new line, indented like the text above it when auto-indent
// is on.  And the switch of auto-indent.
#pragma once

#include <string_view>

void NewLine();
void ToggleAutoIndent();

// Where a line broken at `position` indents the new line: the start of the
// last word that begins before or at `position` after a space, 0 when none.
// Bytes at or beyond the line's end count as spaces.
int IndentationColumn(std::string_view line, int position);
