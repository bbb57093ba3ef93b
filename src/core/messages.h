// User-facing messages from the message table, and the plain diagnostic box
// for internal inconsistencies.
#pragma once

#include <string>

#include "platform/types.h"

// Shows message `id` with `style`, after the error alarm when `alarm` is set.
// Answers the box's result, or MBID_ERROR (after an alarm) when the table has
// no such message.
ULONG ShowMessageBox(HWND owner, ULONG id, ULONG style, bool alarm);

// The same for a message whose text holds "%s" places, filled in order with
// `first` and `second` (CP932), with no alarm.  Without places the texts
// follow the message, each on a line of its own.
ULONG ShowMessageBoxWith(HWND owner, ULONG id, ULONG style, const std::string& first,
                         const std::string& second = {});

// A box titled "Snap Shot!!" with the plain CP932 text.
void ShowDebugBox(const char* text);
