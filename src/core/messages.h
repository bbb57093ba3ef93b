// User-facing messages from the message table, and the plain diagnostic box
// for internal inconsistencies.
#pragma once

#include "platform/types.h"

// Shows message `id` with `style`, after the error alarm when `alarm` is set.
// Answers the box's result, or MBID_ERROR (after an alarm) when the table has
// no such message.
ULONG ShowMessageBox(HWND owner, ULONG id, ULONG style, bool alarm);

// A box titled "Snap Shot!!" with the plain CP932 text.
void ShowDebugBox(const char* text);
