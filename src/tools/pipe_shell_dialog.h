// The pipe-shell dialog (1013): each command line typed is sent to the
// running command processor and kept in the command history; closing the
// dialog ends the processor.
#pragma once

#include "platform/types.h"

MRESULT PipeShellDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
