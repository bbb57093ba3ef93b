// Ids of the program's dialogs and of the controls the program addresses.
#pragma once

#include "platform/types.h"

inline constexpr ULONG kProductInfoDialogId = 1001;
inline constexpr ULONG kVersionFieldId = 2000;  // product information: the version number
