// What the editor's dialog procedures share.
#pragma once

#include "platform/types.h"

// Leaves only Move and Close in the dialog's system menu.
void TrimSystemMenu(HWND dialog);
