// The undo dialog: the journal's records with their old texts, undone one
// at a time (STEP UNDO) or as a chosen set (BLOCK UNDO), started over
// (RETRY), kept (OK) or thrown away with everything changed meanwhile
// (Cancel).  It is owned by the desktop, so the main window stays usable.
#pragma once

#include "platform/types.h"

MRESULT UndoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
