// Ids of the program's dialogs and of the controls the program addresses.
#pragma once

#include "platform/types.h"

inline constexpr ULONG kProductInfoDialogId = 1001;
inline constexpr ULONG kVersionFieldId = 2000;  // product information: the version number

// The undo dialog: the records of the journal and what to do with them.
inline constexpr ULONG kUndoDialogId = 1005;
inline constexpr ULONG kUndoListId = 2021;
inline constexpr ULONG kBlockUndoButtonId = 2022;
inline constexpr ULONG kStepUndoButtonId = 2023;
inline constexpr ULONG kRetryButtonId = 2024;

// The session launcher's parameters dialog.
inline constexpr ULONG kParametersDialogId = 1009;
inline constexpr ULONG kParameterPromptId = 2070;
inline constexpr ULONG kCurrentParametersId = 2071;
inline constexpr ULONG kAddedParametersId = 2072;
