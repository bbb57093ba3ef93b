// The WM_COMMAND dispatch of the client: the main menu's and the popups'
// items, and the command numbers editor commands post to the frame.
#pragma once

#include "platform/types.h"

// Runs command `id` (WM_COMMAND's mp1 low word); `mp2` tells where it
// came from.
void DispatchCommand(USHORT id, MPARAM mp2);
