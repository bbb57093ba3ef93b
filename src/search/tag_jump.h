// Tag jump (214): the cursor line names a file and a place in it (a
// compiler or tool message, an include directive).  Function reference
// (217): the name at the cursor is looked up in the tag file beside the
// edited file.  Either opens the place in the copy that edits the file, or
// in a new copy.  Every failure ends the command without a word.
#pragma once

void TagJump();
void FunctionReference();
