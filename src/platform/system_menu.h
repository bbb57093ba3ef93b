// The items of a window's system menu, which are also the commands that
// WM_SYSCOMMAND carries.  Clear of the program's own menu ids and of the
// frame control ids.
#pragma once

#include "platform/types.h"

inline constexpr USHORT SC_SIZE = 0x9001;
inline constexpr USHORT SC_MOVE = 0x9002;
inline constexpr USHORT SC_MINIMIZE = 0x9003;
inline constexpr USHORT SC_MAXIMIZE = 0x9004;
inline constexpr USHORT SC_CLOSE = 0x9005;
inline constexpr USHORT SC_RESTORE = 0x9006;
inline constexpr USHORT SC_HIDE = 0x9007;
inline constexpr USHORT SC_TASKMANAGER = 0x9008;
inline constexpr USHORT SC_SYSMENU = 0x9009;  // the system menu's own item
