// Changing lines other than the cursor line: each change goes through the
// line buffer and CommitLine (so the undo journal sees it), with the view's
// current line moved there for the commit and put back afterwards.  The
// caller commits its own line first and checks the cursor line out again
// when it is done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxLineBytes = 255;

// Line i's committed bytes; the open line's are the text typed there, lines
// past it are empty.
std::string CommittedLine(std::int32_t i);
// Line i becomes `bytes` (at most kMaxLineBytes); false when the pool had
// no room (the line is unchanged).
bool StoreLine(std::int32_t i, std::string_view bytes);
// A new line holding `bytes` before line i; false when the index could not
// grow or the text found no room.
bool InsertLineBefore(std::int32_t i, std::string_view bytes);
bool RemoveLine(std::int32_t i);
// Line i leaves the text: a line is removed, the open line (which is never
// removed) loses its text.  Uses the line buffer, as StoreLine does.
bool DropLine(std::int32_t i);
std::int32_t LineCount();

// True when Esc is held down; the waiting key strokes are then dropped, so
// the held key does not act again once the operation has stopped.
bool EscapeRequested();

// The longest start of `bytes` of at most `limit` bytes that does not end
// inside a double-byte character.
int FitAtCharBoundary(std::string_view bytes, int limit);
// `bytes` cut into lines of at most kMaxLineBytes, each ending on a
// character boundary.  An empty input gives one empty line.
std::vector<std::string> WrapIntoLines(std::string_view bytes);
// `bytes` filled up with spaces to `length` bytes when shorter.
void PadTo(std::string* bytes, std::size_t length);

// After a change of several lines: the cursor on `line` at byte `column`,
// the view scrolled just enough to show it, scroll bars, repaint, the line
// checked out and the cursor-line refresh.
void ShowCursorAt(std::int32_t line, std::int32_t column);
