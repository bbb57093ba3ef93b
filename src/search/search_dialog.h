// The search dialog (1003): the search string with the history in its
// drop-down list, the replacement, and the result list of every line that
// holds the string.  Picking a result goes to its line; Replace works on
// the selected results.  It is owned by the desktop, so the editor stays
// usable while it is open; asked for again, it searches the newest string.
#pragma once

#include "platform/types.h"

// Sent to the open dialog when it is asked for again.
inline constexpr ULONG kSearchRefreshMessage = 0x10C8;

MRESULT SearchDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
