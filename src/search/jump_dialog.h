// The jump dialog (1006): a line number typed in its box, or one of the
// lines changed last picked from the box's list ("%ld " and the line's
// text, newest first).  Picking an item shows its place; Enter jumps and
// closes; Esc puts the view back.
#pragma once

#include "platform/types.h"

MRESULT JumpDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
