// Writing the text out: every line followed by CR LF, then the open line
// when it holds text, then one 0x1A byte.  A save replaces the file
// atomically: the old file stays whole until the new one is on the disk.
#pragma once

// Writes the text to the current file, or runs Save As for an untitled
// text.  True when the file was written; false after a message, or when the
// user declined, with the file untouched and the text still modified.
bool SaveFile();
// Asks for a name (and whether to overwrite an existing file), then saves.
// The previous name stays when the user cancels or the save fails.
bool SaveFileAs();

// Offers to save a modified text (the line being typed included) before it
// is let go, with Yes, No and Cancel.  True when the caller may go on: the
// text was not modified, the user said No, or said Yes and the save wrote
// the file.  False after Cancel (Esc too) or a failed save.
bool OfferToSaveModifiedText();
