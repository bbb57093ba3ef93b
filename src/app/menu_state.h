// The main menu's items made choosable or not as a menu opens: the block
// items by the mark, undo by the journal, paste by the clipboard, the colour
// in use, help by the help instance.
#pragma once

#include "platform/types.h"

// WM_INITMENU for submenu `submenuId` of `menu`.
void SetUpMenuItems(ULONG submenuId, HWND menu);
