// Key strokes waiting in the queue.
#pragma once

#include "platform/types.h"

// Removes every WM_CHAR waiting for `window`: after a slow operation, so
// that auto-repeat does not run on, and after the user broke it off.
void FlushKeyMessages(HWND window);
