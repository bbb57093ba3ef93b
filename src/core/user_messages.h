// The edit window's own messages.  Their numbers are fixed: other running
// copies send 0x1067 and 0x1069 across processes.
#pragma once

#include "platform/messages.h"

inline constexpr ULONG UM_INDEXDONE = 0x1065;
inline constexpr ULONG UM_QUERYSAVE = 0x1066;
inline constexpr ULONG UM_QUERYFILEPATH = 0x1067;
inline constexpr ULONG UM_GOTOPOSITION = 0x1069;
// Forwarded by the client with the others, handled by nobody.
inline constexpr ULONG UM_RESERVED_1064 = 0x1064;
inline constexpr ULONG UM_RESERVED_1068 = 0x1068;
