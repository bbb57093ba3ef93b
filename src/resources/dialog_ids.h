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

// The settings dialog: tab count, keyword index file, line-end marks.
inline constexpr ULONG kSettingsDialogId = 1000;
inline constexpr ULONG kTabCountFieldId = 2090;
inline constexpr ULONG kIndexFileFieldId = 2091;
inline constexpr ULONG kShowLineEndsButtonId = 2092;
inline constexpr ULONG kHideLineEndsButtonId = 2093;

// The font dialog: the fonts offered.
inline constexpr ULONG kFontDialogId = 1004;
inline constexpr ULONG kFontListId = 2020;

// The kana-kanji dialog: five pairs of radio buttons, each its own group.
inline constexpr ULONG kKanaKanjiDialogId = 1010;
inline constexpr ULONG kInlineOnButtonId = 2080;
inline constexpr ULONG kInlineOffButtonId = 2081;
inline constexpr ULONG kHalfWidthButtonId = 2082;
inline constexpr ULONG kFullWidthButtonId = 2083;
inline constexpr ULONG kKanaInputButtonId = 2084;
inline constexpr ULONG kRomajiInputButtonId = 2085;
inline constexpr ULONG kHiraganaStartButtonId = 2086;
inline constexpr ULONG kKatakanaStartButtonId = 2087;
inline constexpr ULONG kKanjiOnButtonId = 2088;
inline constexpr ULONG kKanjiOffButtonId = 2089;

// The key-assignment dialog.
inline constexpr ULONG kKeyAssignDialogId = 1002;
inline constexpr ULONG kBindButtonId = 2002;
inline constexpr ULONG kUnbindButtonId = 2003;
inline constexpr ULONG kKeyListId = 2004;
inline constexpr ULONG kCommandBoxId = 2005;
inline constexpr ULONG kAltGroupButtonId = 2006;
inline constexpr ULONG kCtrlGroupButtonId = 2007;
inline constexpr ULONG kShiftGroupButtonId = 2008;
inline constexpr ULONG kVirtualGroupButtonId = 2009;
inline constexpr ULONG kSaveKeysButtonId = 4;

// The toolbar-assignment dialog.
inline constexpr ULONG kToolbarDialogId = 1007;
inline constexpr ULONG kToolbarButtonBoxId = 2034;     // the ten buttons
inline constexpr ULONG kToolbarFunctionBoxId = 2035;   // command or dialog names
inline constexpr ULONG kToolbarCommandsButtonId = 2030;
inline constexpr ULONG kToolbarDialogsButtonId = 2036;
inline constexpr ULONG kToolbarExternalButtonId = 2031;
inline constexpr ULONG kToolbarPictureButtonId = 2032;
inline constexpr ULONG kToolbarPreviewId = 2033;
inline constexpr ULONG kToolbarAssignButtonId = 2002;
inline constexpr ULONG kToolbarClearButtonId = 2003;
inline constexpr ULONG kToolbarSaveButtonId = 4;

// The pipe-shell dialog: the command line and the command history.
inline constexpr ULONG kPipeShellDialogId = 1013;
inline constexpr ULONG kPipeShellBoxId = 2100;

// The external-function dialog.
inline constexpr ULONG kExternalDialogId = 1008;
inline constexpr ULONG kExternalTitleId = 2044;
inline constexpr ULONG kExternalProgramId = 2045;
inline constexpr ULONG kExternalDirectoryId = 2046;
inline constexpr ULONG kExternalParametersId = 2047;
inline constexpr ULONG kExternalDosSettingsId = 2048;
inline constexpr ULONG kExternalDosVId = 2069;
inline constexpr ULONG kTypeAutomaticId = 2051;
inline constexpr ULONG kTypeFullScreenId = 2053;
inline constexpr ULONG kTypeWindowedId = 2052;
inline constexpr ULONG kTypeWindowProgramId = 2068;
inline constexpr ULONG kTypeDosFullScreenId = 2055;
inline constexpr ULONG kTypeDosWindowId = 2054;
inline constexpr ULONG kTypeDesktopObjectId = 2056;
inline constexpr ULONG kStyleDefaultId = 2057;
inline constexpr ULONG kStyleMaximizedId = 2058;
inline constexpr ULONG kStyleMinimizedId = 2059;
inline constexpr ULONG kInvisibleId = 2060;
inline constexpr ULONG kNoAutoCloseId = 2061;
inline constexpr ULONG kBackgroundId = 2062;
inline constexpr ULONG kPositionEnableId = 2063;
inline constexpr ULONG kPositionXId = 2064;
inline constexpr ULONG kPositionYId = 2065;
inline constexpr ULONG kSizeXId = 2066;
inline constexpr ULONG kSizeYId = 2067;
