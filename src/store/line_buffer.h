// The line buffer: the one working copy of the line under the cursor.
// Editing changes only the buffer and marks it dirty; CommitLine puts the
// bytes back into the line index as a fresh pool block and hands the old
// text to the undo journal.  Bytes are copied exactly as long as the line
// is: a NUL is a line byte like any other.
#pragma once

#include <cstdint>

struct LineIndex;

struct LineBuffer {
    char* data = nullptr;        // a pool block of `size` bytes
    LineIndex* index = nullptr;  // the index the buffer belongs to
    std::uint16_t length = 0;    // bytes of the line held in data
    std::uint32_t dirty = 0;     // 1 when data differs from its entry
    std::uint16_t size = 0;      // bytes in data
    // Set when the buffer holds the open line after the last line, with the
    // indexer's count of appended lines then: lines appended meanwhile move
    // the open line on, and its commit follows it there.
    bool openLine = false;
    std::uint64_t appendedAtCheckOut = 0;
};

inline constexpr std::uint16_t kLineBufferSize = 256;

// A buffer of `size` bytes bound to `index`, or null when there is no room.
LineBuffer* LineBufferInit(LineIndex* index, std::uint16_t size);
// Makes the text's buffer at start-up.
void CreateLineBuffer();
// Releases a buffer and its block.
void LineBufferDestroy(LineBuffer* buffer);

// The calls below work on the text's buffer, g_editor.text.buffer.

// Loads line i (the open line when i is the line count; beyond it an empty
// line) into the buffer and clears dirty.
void CheckOutLine(std::int32_t i);
// Commits the buffer into the current line (TopLine + CursorRow) when it is
// dirty or the line was just inserted.  False when the new text found no
// pool block (message 20 has been shown): the entry, the journal and the
// buffer stay as they were, and the caller stops.
bool CommitLine();

// The lines a save would write now: the line count, and one more when the
// open line holds text, committed or still in the buffer.
std::int32_t LinesWithText();
