// Scroll bars: the SB_* commands their notifications carry (WM_VSCROLL and
// WM_HSCROLL, queued for the bar's owner: mp1 = the bar's id, mp2 low 16 =
// position, high 16 = command).  The bar moves only when the program says so
// (and while the user drags its slider); the program's own SBM_* calls never
// come back as notifications.  The SBM_* messages (numbers in messages.h),
// with signed 16-bit values:
//   SBM_SETSCROLLBAR  mp1 = position, mp2 = first | last << 16
//   SBM_SETPOS        mp1 = position
//   SBM_QUERYPOS      -> position
//   SBM_QUERYRANGE    -> first | last << 16
//   SBM_SETTHUMBSIZE  mp1 = visible | total << 16: the thumb shows that share
#pragma once

#include "platform/types.h"

inline constexpr USHORT SB_LINEUP = 1;
inline constexpr USHORT SB_LINELEFT = 1;
inline constexpr USHORT SB_LINEDOWN = 2;
inline constexpr USHORT SB_LINERIGHT = 2;
inline constexpr USHORT SB_PAGEUP = 3;
inline constexpr USHORT SB_PAGELEFT = 3;
inline constexpr USHORT SB_PAGEDOWN = 4;
inline constexpr USHORT SB_PAGERIGHT = 4;
inline constexpr USHORT SB_SLIDERTRACK = 5;
inline constexpr USHORT SB_SLIDERPOSITION = 6;
inline constexpr USHORT SB_ENDSCROLL = 7;
