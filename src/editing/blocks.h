// The mark's commands: copy, cut and paste through the system clipboard,
// and the switch between block and box.  Release mark is ReleaseMark
// (marking.h).
#pragma once

// 137: the marked text onto the clipboard; the mark goes.  False when the
// clipboard did not receive the text.
bool CopyMarkedArea();
void BlockCopy();
// 139: copies the marked text, then removes it.
void BlockDelete();
// 138: inserts (or, in overwrite mode, lays over) the clipboard text at the
// cursor, as a block or as a box.
void BlockPaste();
// 140: block <-> box; the mark is repainted in its new shape.
void ToggleBoxMode();
