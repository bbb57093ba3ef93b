// The commands that move the cursor without changing the text.  Each one
// leaves the cursor settled (never on a second byte, CharPositions measured,
// the current line drawn as current, CursorX set); the caller re-creates the
// text cursor afterwards.  The numbers are the commands' ids.
#pragma once

void CursorLeft();          // 61
void CursorRight();         // 62
void CursorUp();            // 63
void CursorDown();          // 64
void PageUp();              // 59
void PageDown();            // 60
void LineStart();           // 57, 112
void LineEnd();             // 58, 111
void NextWord();            // 116
void PreviousWord();        // 117
void ScrollBackOneLine();   // 123
void ScrollForwardOneLine();// 124
void ScreenTop();           // 125
void ScreenBottom();        // 126
void FileTop();             // 106
void FileEnd();             // 107

// Next word for repeat search, which needs to know whether a word was found.
bool MoveToNextWord();
