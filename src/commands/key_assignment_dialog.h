// The key-assignment dialog (キー割り当て): the keys of one group, the
// command bound to the chosen key, binding and unbinding it at once, and
// saving every binding to KEY.CFG.
#pragma once

#include "platform/types.h"

MRESULT KeyAssignmentDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
