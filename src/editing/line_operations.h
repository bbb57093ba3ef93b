// Whole-line commands: delete the cursor line (keeping its text for paste
// line), insert an empty line, paste the last deleted line.  And the joins
// the deletion commands make at a line's ends, which split at 255 bytes
// rather than refuse.
#pragma once

#include <string>

void DeleteCursorLine();   // 108
void InsertEmptyLine();    // 109
void PasteDeletedLine();   // 110

// The text the last delete line kept; empty until one deleted a non-empty
// line.
const std::string& LineClipboard();

// The next line's text moves to the end of the cursor line (padded with
// spaces up to the cursor); what passes 255 bytes stays on the next line.
// The open line has no next line.
void JoinWithNextLine();
// The cursor line moves to the end of the line above and the cursor goes to
// the join point; what passes 255 bytes stays on its line.
void JoinWithPreviousLine();

// Wipes the `freed` cells a shortened current line no longer covers (and
// the one of its line-end mark).
void BlankFreedCells(int freed);
