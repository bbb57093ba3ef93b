// Inline conversion: the input method's unconfirmed text drawn inside the
// text at the cursor, through a subclass of the frame's input-method area.
#pragma once

#include "platform/types.h"

inline constexpr ULONG kInlineConversionCommand = 2108;

// Turns inline conversion on (taking its buffer and subclassing the area)
// or off (restoring the area and releasing the buffer).
void ToggleInlineConversion();

MRESULT PecicProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
