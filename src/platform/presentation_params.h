// Presentation parameters: colours a window is given by the program rather
// than drawn by it.  Only the background colour is kept; it shows where the
// window's own drawing does not cover it (the toolbar row).
#pragma once

#include "platform/types.h"

inline constexpr ULONG PP_BACKGROUNDCOLOR = 3;       // value: ULONG 0x00RRGGBB
inline constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;  // value: LONG colour index (SYSCLR_*)

// Sets parameter `id` of the window from the `size` bytes at `value`; FALSE
// for an unknown window or parameter, or a value of the wrong size.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);
