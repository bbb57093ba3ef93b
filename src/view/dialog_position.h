// Where a small dialog stood when it last closed.  The record comes from the
// memory pool at the dialog's first opening and stays for the rest of the
// run; later openings move the dialog there, never changing its size.
#pragma once

#include "platform/types.h"

// At the dialog's opening: moves it to the remembered place, or takes the
// record when there is none yet.
void PlaceDialogAsRemembered(HWND dialog, SWP*& place);
// At its end: remembers where it stands.
void RememberDialogPlace(HWND dialog, SWP* place);
