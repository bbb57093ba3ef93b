// The mouse: capture, the pointer's position, and what the mouse messages
// carry.  WM_MOUSEMOVE and the WM_BUTTON* messages are queued for the window
// under the pointer (or the one holding the capture) with
//   mp1 = x (low 16) and y (high 16), signed, in that window's coordinates;
//   mp2 high 16 = the KC_SHIFT / KC_CTRL / KC_ALT keys held at the time.
// A press and release without moving beyond the drag distance also gives
// WM_BUTTON1CLICK (WM_BUTTON2CLICK); moving beyond it with button 1 held
// gives WM_BUTTON1MOTIONSTART and, at the release, WM_BUTTON1MOTIONEND.
#pragma once

#include "platform/types.h"

// Every mouse message goes to `hwnd` until the capture is released with
// NULLHANDLE.
BOOL WinSetCapture(HWND desktop, HWND hwnd);
HWND WinQueryCapture(HWND desktop);

// The pointer's position in desktop coordinates.
BOOL WinQueryPointerPos(HWND desktop, POINTL* position);
