// Dialog controls: their styles, the messages they take, the notifications
// they send to their owner, and where a command came from.  A control is a
// window of its own, so these messages go through WinSendMsg or
// WinSendDlgItemMsg.  Texts are CP932.
#pragma once

#include "platform/types.h"

// Where a WM_COMMAND or WM_HELP came from (low word of the second parameter).
inline constexpr USHORT CMDSRC_OTHER = 0;
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;

// The id of controls that nobody addresses (labels, pictures).
inline constexpr ULONG DID_NONE = 0xFFFF;

// Static text alignment (combinable: one horizontal, one vertical).
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_WORDBREAK = 0x4000;

// Push buttons.  BS_DEFAULT marks the button that Enter stands for; a
// BS_HELP button sends WM_HELP instead of WM_COMMAND.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_HELP = 0x0100;
inline constexpr ULONG BS_DEFAULT = 0x0400;

// Entry fields.
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_READONLY = 0x0040;

// Button messages and notifications.
inline constexpr ULONG BM_CLICK = 0x0120;

// Entry field messages and notifications.  Limits count CP932 bytes.
inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
inline constexpr ULONG EM_QUERYREADONLY = 0x014A;
inline constexpr ULONG EM_SETREADONLY = 0x014B;
inline constexpr USHORT EN_CHANGE = 0x0004;
