// What the edit window does with a key message (WM_CHAR): picks the key map
// by the modifiers, runs the bound command, otherwise types the character
// or starts a new line; marks with Shift and a movement key, keeps the text
// cursor in step and marks the title on the first change.  Real keys, keys
// that menu items send and key macro playback all come this way.
#pragma once

#include "platform/types.h"

void KeyDispatch(MPARAM flagsWord, MPARAM characterWord);
