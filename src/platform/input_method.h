// The input method (kana-kanji conversion) for a window that asks for it
// with WinEnableInputMethod:
// - committed text arrives as one WM_CHAR per character (KC_CHAR, repeat
//   count 1, scan code 0; the character's CP932 bytes in mp2's low 16, lead
//   byte low); a character CP932 cannot hold is refused with an alarm;
// - the unconfirmed (preedit) text goes to the frame's FID_DBE_PECIC window
//   as WM_SETWINDOWPARAMS with mp1 = a PreeditControlData, valid until the
//   next preedit; a PECIC procedure that shows the text itself answers 1,
//   otherwise the default procedure shows it in a small popup;
// - the conversion window is placed at the rectangle the window answers to
//   WM_QUERYCONVERTPOS (mp1 = RECTL in its coordinates, answer 1), else at
//   its text cursor.  The layer asks when the cursor moves and when a
//   conversion starts.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr ULONG kPreeditControlCode = 512;
// Cursor styles of the preedit: CURSOR_FLASH (win.h) or hidden.
inline constexpr ULONG PREEDIT_CURSOR_HIDDEN = 0x8000;

struct PreeditControlData {
    ULONG code;          // kPreeditControlCode
    ULONG length;        // bytes of text; 0 when the conversion ended
    const char* text;    // CP932, not terminated
    ULONG cursorOffset;  // bytes before the preedit's cursor
    ULONG cursorStyle;
};
static_assert(offsetof(PreeditControlData, length) == 4);
static_assert(offsetof(PreeditControlData, text) == 8);
static_assert(offsetof(PreeditControlData, cursorOffset) == 16);
static_assert(offsetof(PreeditControlData, cursorStyle) == 20);

// Turns input-method text for `hwnd` on or off.
BOOL WinEnableInputMethod(HWND hwnd, BOOL enable);
