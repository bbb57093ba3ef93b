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

// The search dialog: the search string with the history, the replacement,
// the lines found and what to do with them.
inline constexpr ULONG kSearchDialogId = 1003;
inline constexpr ULONG kSearchResultListId = 2011;
inline constexpr ULONG kSearchStringBoxId = 2012;
inline constexpr ULONG kReplacementFieldId = 2013;
inline constexpr ULONG kReplaceButtonId = 2014;
inline constexpr ULONG kSelectAllButtonId = 2015;

// The jump dialog: a line number typed, or one of the lines changed last.
inline constexpr ULONG kJumpDialogId = 1006;
inline constexpr ULONG kJumpBoxId = 2025;

// The function list: the lines where the text's C functions are defined.
inline constexpr ULONG kFunctionListDialogId = 1012;
inline constexpr ULONG kFunctionListId = 2029;
