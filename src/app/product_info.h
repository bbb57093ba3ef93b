// The product information dialog (dialog 1001): the version and where the
// program comes from.
#pragma once

#include "platform/types.h"

MRESULT ProductInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog modally on the frame (menu item 9600).
void RunProductInfoDialog();
