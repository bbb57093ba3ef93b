// Keeping the view consistent: the current line's byte positions, the
// cursor kept off second bytes, a column brought into view, the cursor's x
// kept through vertical moves.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cp932.h"
#include "platform/types.h"

// 0x80 to 0x9F and 0xE0 to 0xFF start a double-byte character.
using cp932::IsLeadByte;

// Whether byte k of `line` is the second byte of a double-byte character.
// The walk may look one byte past the line (a line ending in a lone lead
// byte makes the position after it a second byte).
bool IsSecondByteOf(std::string_view line, int k);
// The same over the line buffer.
bool IsSecondByte(int k);

// Current line index and cursor byte position.
std::int32_t CurrentLineIndex();
int CursorBytePosition();

// Takes the edit window's rectangle, visible rows and columns.
void TakeEditMetrics();

// Pads the line buffer with spaces to 256 bytes (not part of the line) and
// measures all 256 bytes from the current row's start.
void ComputeCharPositions();
// The closing step after the current line or the cursor column changed:
// measure, keep the cursor off a second byte, show the current line in its
// colour, take the cursor's x.  Does nothing before the view exists.
void SettleCursor();
void ShowColumn(int k);
void MatchCursorX(std::uint16_t x);
void EnterLine();
void LeaveLine();

// The text cursor at (CursorX, current row), flashing, and shown.
void PlaceTextCursor();
void RemoveTextCursor();

// Row r's baseline and the x where every row's string starts.
LONG RowBaseline(int row);
LONG RowStartX();
