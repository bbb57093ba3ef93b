// Running the editor's dialogs by their dialog commands (2310 to 2319, and
// 3350 for the settings).  Most are modal to the frame; the undo, search and
// function-list dialogs are owned by the desktop so that the main window
// stays usable while they are open, run one at a time, and are closed from
// outside when the text they refer to goes away.
#pragma once

#include "platform/types.h"

void RunDialog(USHORT dialogCommand);

// Whether the desktop-owned dialog `dialogId` is running.
bool DesktopDialogRunning(ULONG dialogId);

// Ends the running desktop-owned dialogs with result 1 (DID_OK).  The undo
// dialog ends as its OK does, keeping the text as it is.
void CloseDesktopDialogs();
