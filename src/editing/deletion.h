// Deleting within the cursor line: the character at or before the cursor,
// the rest of the line, the word before the cursor, up to the next word.
// At a line's ends DELETE and BACK SPACE join lines.
#pragma once

void DeleteAtCursor();      // 56, DELETE
void DeleteBeforeCursor();  // 65, BACK SPACE
void DeleteToLineEnd();     // 160
void DeleteWordBefore();    // 161
void DeleteToNextWord();    // 120
