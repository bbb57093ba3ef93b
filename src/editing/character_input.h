// Typing into the current line: single- and double-byte characters in insert
// or overwrite mode, the space and tab commands, the insert-mode switch, and
// the closing refresh every edit of the current line ends with.
#pragma once

#include <cstdint>

// Types `character` at the cursor: below 0x100 one byte, otherwise a
// double-byte character with its first byte in the low half.  A line that
// would pass 255 bytes refuses it with an alarm.
void InsertCharacter(std::uint16_t character);

// Commands: a space (message 30 when the line is full), spaces up to the
// next tab stop, and the switch between insert and overwrite mode.
void SpaceCommand();
void TabCommand();
void ToggleInsertMode();
// The Insert key's command: the same switch under its own command.
void InsertKeyToggle();

// After the cursor's row and column were set: measure and draw the current
// line, keep the cursor off a second byte, bring its column into view and
// show the position on the status line.
void RefreshCursorLine();

// The line buffer may not change: lines are still arriving and the cursor
// is on the open line, which they move.  Sounds the alarm when so.
bool CurrentLineLocked();
