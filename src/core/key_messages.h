// Key strokes waiting in the queue.
#pragma once

#include "platform/types.h"

// Removes every WM_CHAR waiting for `window`: after a slow operation, so
// that auto-repeat does not run on, and after the user broke it off.
void FlushKeyMessages(HWND window);

// Removes the key strokes typed ahead for `window`.  The characters of a
// word the input method committed (queued together, without a scan code)
// are one stroke of the user's, not type-ahead: they stay, in their order.
void FlushKeyStrokes(HWND window);
