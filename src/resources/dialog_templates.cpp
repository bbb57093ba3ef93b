// The dialog templates: titles, sizes and controls in dialog units, origin
// bottom left.  Texts are UTF-8 here; the layer converts them once.
#include "resources/dialog_templates.h"

#include "platform/controls.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"

namespace {

// Describes thirteen dialogs as constant data and hands them to the platform layer in one call.
// Style constants bundle the flags for a sort of control, control arrays lay out one dialog each,
// and the template list ties every array to an id, a title and a size. A control row reads kind,
// id, text, x, y, width, height, style. Row order matters, because a WS_GROUP row opens a group
// that runs to the next such row. RegisterEditorDialogTemplates has to run before a dialog can be
// found by its id.
constexpr ULONG kLabel = WS_VISIBLE | DT_CENTER | DT_VCENTER;
// No dialog below gives BS_DEFAULT to more than one button; keep it so, since Enter can press only
// one default button.
constexpr ULONG kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT;

// The version line is two texts that meet at x 108: the fixed part is right-aligned and ends at 32
// + 76 = 108, and the number field starts there left-aligned. The space closing the fixed text
// separates the two. The field is empty here and is reached through kVersionFieldId, while the
// other texts need no id.
constexpr DialogControl kProductInfoControls[] = {
    {ControlKind::Icon, DID_NONE, "", 8, 76, 20, 20, WS_VISIBLE},
    {ControlKind::StaticText, DID_NONE, "Tessera Version ", 32, 84, 76, 8,
     WS_VISIBLE | DT_RIGHT | DT_VCENTER},
    {ControlKind::StaticText, kVersionFieldId, "", 108, 84, 60, 8, WS_VISIBLE | DT_LEFT | DT_VCENTER},
    {ControlKind::StaticText, DID_NONE, "for Linux", 8, 64, 160, 8, kLabel},
    {ControlKind::StaticText, DID_NONE, "Copyright (C) The Tessera authors", 8, 44, 160, 8, kLabel},
    {ControlKind::PushButton, DID_OK, "OK", 64, 8, 48, 14, kDefaultButton},
};

constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The button row spans exactly the width of the list: it starts at 6 and ends at 218 + 36 = 254,
// as the list does at 6 + 248. Widening one button means moving those to its right. Extended
// selection lets several records be marked at once.
constexpr DialogControl kUndoControls[] = {
    {ControlKind::ListBox, kUndoListId, "", 6, 30, 248, 112,
     WS_VISIBLE | WS_TABSTOP | LS_EXTENDEDSEL | LS_HORZSCROLL},
    {ControlKind::PushButton, kStepUndoButtonId, "STEP UNDO", 6, 8, 58, 14, kButton},
    {ControlKind::PushButton, kBlockUndoButtonId, "BLOCK UNDO", 68, 8, 60, 14, kButton},
    {ControlKind::PushButton, kRetryButtonId, "RETRY", 132, 8, 40, 14, kButton},
    {ControlKind::PushButton, DID_OK, "OK", 178, 8, 36, 14, kDefaultButton},
    {ControlKind::PushButton, DID_CANCEL, "Cancel", 218, 8, 36, 14, kButton},
};

constexpr ULONG kLeftLabel = WS_VISIBLE | DT_LEFT | DT_VCENTER;

// The tilde marks the mnemonic letter that follows it, so it is not part of the visible caption.
// The entry field is taller than its label and sits lower to share its middle line: 54 + 12 / 2 =
// 60 and 56 + 8 / 2 = 60. The two empty static texts are filled through their ids, and the user
// can edit the last row only.
constexpr DialogControl kParametersControls[] = {
    {ControlKind::StaticText, DID_NONE, "Commandline Parameters", 6, 96, 228, 8, kLeftLabel},
    {ControlKind::StaticText, DID_NONE, "Parameter Information:", 10, 84, 100, 8, kLeftLabel},
    {ControlKind::StaticText, kParameterPromptId, "", 112, 84, 120, 8, kLeftLabel},
    {ControlKind::StaticText, DID_NONE, "Current startup parameters:", 10, 70, 100, 8, kLeftLabel},
    {ControlKind::StaticText, kCurrentParametersId, "", 112, 70, 120, 8, kLeftLabel},
    {ControlKind::StaticText, DID_NONE, "User added parameters:", 10, 56, 100, 8, kLeftLabel},
    {ControlKind::EntryField, kAddedParametersId, "", 112, 54, 118, 12,
     WS_VISIBLE | WS_TABSTOP | ES_LEFT},
    {ControlKind::PushButton, DID_OK, "~OK", 60, 8, 48, 14, kDefaultButton},
    {ControlKind::PushButton, DID_CANCEL, "~Cancel", 132, 8, 48, 14, kButton},
};

// The common base of entry fields, lists and combo boxes; flags that belong to one kind of control
// are added in its row.
constexpr ULONG kField = WS_VISIBLE | WS_TABSTOP;

// The result list takes extended selection, without which a select-all button could not mark more
// than one line. The drop-down combo box is given the height of its closed field, 12, so it lines
// up with the entry field below it. Cancel stands apart from the other buttons and ends at 244 +
// 50 = 294, the right edge of the list.
constexpr DialogControl kSearchControls[] = {
    {ControlKind::StaticText, DID_NONE, "文字列", 6, 168, 50, 12, kLeftLabel},
    {ControlKind::ComboBox, kSearchStringBoxId, "", 58, 168, 236, 12, kField | CBS_DROPDOWN},
    {ControlKind::StaticText, DID_NONE, "置換文字列", 6, 152, 50, 12, kLeftLabel},
    {ControlKind::EntryField, kReplacementFieldId, "", 58, 152, 236, 12, kField | ES_LEFT},
    {ControlKind::ListBox, kSearchResultListId, "", 6, 26, 288, 120, kField | LS_EXTENDEDSEL | LS_HORZSCROLL},
    {ControlKind::PushButton, DID_OK, "検索", 6, 6, 50, 14, kDefaultButton},
    {ControlKind::PushButton, kReplaceButtonId, "置換", 60, 6, 50, 14, kButton},
    {ControlKind::PushButton, kSelectAllButtonId, "全選択", 114, 6, 50, 14, kButton},
    {ControlKind::PushButton, DID_CANCEL, "Cancel", 244, 6, 50, 14, kButton},
};

// A simple combo box keeps its list open, so the height of 110 covers the field and the list
// together. It fills the 232 by 122 dialog with a margin of 6 on every side: 6 + 220 + 6 and 6 +
// 110 + 6. There is no OK or Cancel button in the table to end the dialog.
constexpr DialogControl kJumpControls[] = {
    {ControlKind::ComboBox, kJumpBoxId, "", 6, 6, 220, 110, kField | CBS_SIMPLE},
};

// Without LS_EXTENDEDSEL one line is selected at a time, which suits a list used to pick a single
// place. Here too the control fills the dialog, 6 + 288 + 6 = 300 wide, and no buttons are given.
constexpr DialogControl kFunctionListControls[] = {
    {ControlKind::ListBox, kFunctionListId, "", 6, 6, 288, 150, kField | LS_HORZSCROLL},
};

// BS_HELP makes a button ask for help instead of sending a command. The help buttons below
// therefore carry DID_NONE and cannot be told apart by id.
constexpr ULONG kHelpButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_HELP;
// A radio button that starts a group; the next control with WS_GROUP ends it.
constexpr ULONG kFirstRadio = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
// Has no WS_GROUP, so it joins the group opened by the nearest such row above it. It must follow a
// kFirstRadio row, or it falls into whatever group came before.
constexpr ULONG kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// The WS_GROUP here closes a radio group standing just above the buttons. With a plain
// kDefaultButton the OK button would become part of that group.
constexpr ULONG kFirstButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT;

// The two line-end buttons form one group: the first opens it, the second joins it, and OK ends
// it, so checking one clears the other. The group box only draws the frame, from y 30 to 66, and
// has no part in the grouping. The rows must stay in this order for that to work.
constexpr DialogControl kSettingsControls[] = {
    {ControlKind::StaticText, DID_NONE, "タブ数", 8, 90, 56, 10, kLeftLabel},
    {ControlKind::EntryField, kTabCountFieldId, "", 68, 90, 40, 10, kField},
    {ControlKind::StaticText, DID_NONE, "NDXファイル", 8, 74, 56, 10, kLeftLabel},
    {ControlKind::EntryField, kIndexFileFieldId, "", 68, 74, 136, 10, kField},
    {ControlKind::GroupBox, DID_NONE, "改行表示", 8, 30, 196, 36, WS_VISIBLE},
    {ControlKind::PushButton, kShowLineEndsButtonId, "する", 20, 38, 64, 12, kFirstRadio},
    {ControlKind::PushButton, kHideLineEndsButtonId, "しない", 100, 38, 64, 12, kRadio},
    {ControlKind::PushButton, DID_OK, "Enter(改行)", 8, 8, 68, 14, kFirstButton},
    {ControlKind::PushButton, DID_CANCEL, "取消", 82, 8, 56, 14, kButton},
    {ControlKind::PushButton, DID_NONE, "ヘルプ", 144, 8, 60, 14, kHelpButton},
};

// The font list is empty here and has to be filled at run time through kFontListId. The help
// button is 68 wide, so that the row ends at 144 + 68 = 212, level with the list at 8 + 204.
constexpr DialogControl kFontControls[] = {
    {ControlKind::StaticText, DID_NONE, "書体名を選んでください", 8, 136, 204, 10, kLeftLabel},
    {ControlKind::ListBox, kFontListId, "", 8, 30, 204, 102, WS_VISIBLE | WS_TABSTOP},
    {ControlKind::PushButton, DID_OK, "Enter(改行)", 8, 8, 68, 14, kFirstButton},
    {ControlKind::PushButton, DID_CANCEL, "取消", 82, 8, 56, 14, kButton},
    {ControlKind::PushButton, DID_NONE, "ヘルプ", 144, 8, 68, 14, kHelpButton},
};

// Each radio button is a group of its own: the dialog unchecks the partner.
constexpr ULONG kLoneRadio = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;

// Five frames of height 28 stand 30 apart, at y 150, 120, 90, 60 and 30, and the buttons of a pair
// lie 5 above the bottom of their frame, as in 150 + 5 = 155. A sixth pair on top would go to y
// 180, with its buttons at 185, and needs the dialog 30 taller, 216 instead of 186. A new pair
// also needs code that clears the partner, because the groups do not.
constexpr DialogControl kKanaKanjiControls[] = {
    {ControlKind::GroupBox, DID_NONE, "ｲﾝﾗｲﾝ変換", 8, 150, 184, 28, WS_VISIBLE},
    {ControlKind::PushButton, kInlineOnButtonId, "する", 20, 155, 70, 12, kLoneRadio},
    {ControlKind::PushButton, kInlineOffButtonId, "しない", 104, 155, 70, 12, kLoneRadio},
    {ControlKind::GroupBox, DID_NONE, "SBCS/DBCS", 8, 120, 184, 28, WS_VISIBLE},
    {ControlKind::PushButton, kHalfWidthButtonId, "半角", 20, 125, 70, 12, kLoneRadio},
    {ControlKind::PushButton, kFullWidthButtonId, "全角", 104, 125, 70, 12, kLoneRadio},
    {ControlKind::GroupBox, DID_NONE, "入力モード", 8, 90, 184, 28, WS_VISIBLE},
    {ControlKind::PushButton, kKanaInputButtonId, "カナ", 20, 95, 70, 12, kLoneRadio},
    {ControlKind::PushButton, kRomajiInputButtonId, "ローマ字", 104, 95, 70, 12, kLoneRadio},
    {ControlKind::GroupBox, DID_NONE, "起動時", 8, 60, 184, 28, WS_VISIBLE},
    {ControlKind::PushButton, kHiraganaStartButtonId, "ひらがな", 20, 65, 70, 12, kLoneRadio},
    {ControlKind::PushButton, kKatakanaStartButtonId, "カタカナ", 104, 65, 70, 12, kLoneRadio},
    {ControlKind::GroupBox, DID_NONE, "漢字変換", 8, 30, 184, 28, WS_VISIBLE},
    {ControlKind::PushButton, kKanjiOnButtonId, "する", 20, 35, 70, 12, kLoneRadio},
    {ControlKind::PushButton, kKanjiOffButtonId, "しない", 104, 35, 70, 12, kLoneRadio},
    {ControlKind::PushButton, DID_OK, "設定", 8, 8, 56, 14, kFirstButton},
    {ControlKind::PushButton, DID_CANCEL, "Cancel", 70, 8, 56, 14, kButton},
};

// The four key-group buttons are push buttons, not radio buttons, so they keep no checked state
// and the dialog's code must remember which group is chosen. They form a grid with columns at x
// 134 and 192 and rows at y 124 and 104, inside the frame from 126 to 252. No row has BS_DEFAULT
// or DID_OK, so Enter has no default button to press.
constexpr DialogControl kKeyAssignmentControls[] = {
    {ControlKind::StaticText, DID_NONE, ":Assign At", 8, 180, 110, 10, kLeftLabel},
    {ControlKind::ComboBox, kKeyListId, "", 8, 8, 110, 170, kField | CBS_SIMPLE},
    {ControlKind::StaticText, DID_NONE, ":機能一覧", 126, 180, 126, 10, kLeftLabel},
    {ControlKind::ComboBox, kCommandBoxId, "", 126, 166, 126, 12, kField | CBS_DROPDOWN},
    {ControlKind::GroupBox, DID_NONE, "キー選択", 126, 98, 126, 58, WS_VISIBLE},
    {ControlKind::PushButton, kAltGroupButtonId, "ALT+", 134, 124, 52, 14, kButton},
    {ControlKind::PushButton, kCtrlGroupButtonId, "CTRL+", 192, 124, 52, 14, kButton},
    {ControlKind::PushButton, kShiftGroupButtonId, "SHIFT+", 134, 104, 52, 14, kButton},
    {ControlKind::PushButton, kVirtualGroupButtonId, "VRTL", 192, 104, 52, 14, kButton},
    {ControlKind::PushButton, kBindButtonId, "設定", 126, 60, 60, 14, kButton},
    {ControlKind::PushButton, kUnbindButtonId, "解除", 192, 60, 60, 14, kButton},
    {ControlKind::PushButton, kSaveKeysButtonId, "設定保管", 126, 34, 126, 14, kButton},
    {ControlKind::PushButton, DID_CANCEL, "Cancel", 126, 8, 126, 14, kButton},
};

// The assign, clear and save buttons use the same id values as the bind, unbind and save buttons
// of the key dialog: 2002, 2003 and 4. That works because a control's id is looked up among the
// children of one parent, so ids need to differ only within a dialog. The three source buttons end
// at 186 + 48 = 234, level with the combo box above them at 84 + 150.
constexpr DialogControl kToolbarControls[] = {
    {ControlKind::StaticText, DID_NONE, ":Assign At", 6, 150, 70, 8, kLeftLabel},
    {ControlKind::ComboBox, kToolbarButtonBoxId, "", 6, 30, 70, 118, kField | CBS_SIMPLE},
    {ControlKind::StaticText, DID_NONE, ":機能一覧", 84, 150, 150, 8, kLeftLabel},
    {ControlKind::ComboBox, kToolbarFunctionBoxId, "", 84, 134, 150, 12, kField | CBS_DROPDOWN},
    {ControlKind::PushButton, kToolbarCommandsButtonId, "内部機能", 84, 114, 48, 14, kButton},
    {ControlKind::PushButton, kToolbarDialogsButtonId, "ﾀﾞｲｱﾛｸﾞ", 135, 114, 48, 14, kButton},
    {ControlKind::PushButton, kToolbarExternalButtonId, "外部機能", 186, 114, 48, 14, kButton},
    {ControlKind::PushButton, kToolbarPictureButtonId, "ｱｲｺﾝ", 84, 86, 48, 14, kButton},
    {ControlKind::Picture, kToolbarPreviewId, "", 140, 70, 40, 38, WS_VISIBLE},
    {ControlKind::PushButton, kToolbarAssignButtonId, "設定", 6, 8, 44, 14, kDefaultButton},
    {ControlKind::PushButton, kToolbarClearButtonId, "解除", 54, 8, 44, 14, kButton},
    {ControlKind::PushButton, kToolbarSaveButtonId, "設定保管", 102, 8, 60, 14, kButton},
    {ControlKind::PushButton, DID_CANCEL, "Cancel", 190, 8, 44, 14, kButton},
};

// An automatic check box toggles itself when clicked and leaves its neighbours alone, even inside
// the same group.
constexpr ULONG kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// Two radio groups follow each other. The seven session types run from kTypeAutomaticId until
// kStyleDefaultId opens the next group, and the three styles end at kInvisibleId, which carries
// WS_GROUP for that reason. The type ids do not follow the order on screen (2051, 2053, 2052,
// 2068, 2055, 2054, 2056), so a type cannot be worked out from its distance to the first id. The
// limit of 1023 bytes appears here as label text, which has to be changed along with the limit
// itself.
constexpr DialogControl kExternalControls[] = {
    {ControlKind::StaticText, DID_NONE, "プログラムタイトル:", 6, 230, 90, 8, kLeftLabel},
    {ControlKind::EntryField, kExternalTitleId, "", 98, 228, 196, 10, kField},
    {ControlKind::StaticText, DID_NONE, "ファイル名(フルパス):", 6, 216, 90, 8, kLeftLabel},
    {ControlKind::EntryField, kExternalProgramId, "", 98, 214, 196, 10, kField},
    {ControlKind::StaticText, DID_NONE, "作業用ディレクトリー:", 6, 202, 90, 8, kLeftLabel},
    {ControlKind::EntryField, kExternalDirectoryId, "", 98, 200, 196, 10, kField},
    {ControlKind::StaticText, DID_NONE, "パラメーター:", 6, 188, 90, 8, kLeftLabel},
    {ControlKind::EntryField, kExternalParametersId, "", 98, 186, 196, 10, kField},
    {ControlKind::GroupBox, DID_NONE, "セッションタイプ", 6, 100, 110, 80, WS_VISIBLE},
    {ControlKind::PushButton, kTypeAutomaticId, "自動判別", 12, 162, 100, 10, kFirstRadio},
    {ControlKind::PushButton, kTypeFullScreenId, "OS/2 全画面", 12, 152, 100, 10, kRadio},
    {ControlKind::PushButton, kTypeWindowedId, "OS/2 ｳｨﾝﾄﾞｳ", 12, 142, 100, 10, kRadio},
    {ControlKind::PushButton, kTypeWindowProgramId, "PM 適用業務", 12, 132, 100, 10, kRadio},
    {ControlKind::PushButton, kTypeDosFullScreenId, "DOS 全画面", 12, 122, 100, 10, kRadio},
    {ControlKind::PushButton, kTypeDosWindowId, "DOS ｳｨﾝﾄﾞｳ", 12, 112, 100, 10, kRadio},
    {ControlKind::PushButton, kTypeDesktopObjectId, "ﾜ-ｸﾌﾟﾚ-ｽｵﾌﾞｼﾞｪｸﾄ", 12, 102, 100, 10, kRadio},
    {ControlKind::GroupBox, DID_NONE, "セッションスタイル", 122, 100, 172, 80, WS_VISIBLE},
    {ControlKind::PushButton, kStyleDefaultId, "デフォルト", 128, 162, 80, 10, kFirstRadio},
    {ControlKind::PushButton, kStyleMaximizedId, "最大化起動", 128, 152, 80, 10, kRadio},
    {ControlKind::PushButton, kStyleMinimizedId, "最小化起動", 128, 142, 80, 10, kRadio},
    {ControlKind::PushButton, kInvisibleId, "不可視", 210, 162, 80, 10, kCheck | WS_GROUP},
    {ControlKind::PushButton, kNoAutoCloseId, "Not Autoclose", 210, 152, 80, 10, kCheck},
    {ControlKind::PushButton, kBackgroundId, "Background", 210, 142, 80, 10, kCheck},
    {ControlKind::StaticText, DID_NONE, "起動時サイズ&ポジション", 128, 128, 120, 8, kLeftLabel},
    {ControlKind::PushButton, kPositionEnableId, "Enable", 250, 128, 40, 10, kCheck},
    {ControlKind::StaticText, DID_NONE, "X:", 128, 116, 14, 8, kLeftLabel},
    {ControlKind::EntryField, kPositionXId, "", 142, 114, 40, 10, kField},
    {ControlKind::StaticText, DID_NONE, "Y:", 200, 116, 14, 8, kLeftLabel},
    {ControlKind::EntryField, kPositionYId, "", 214, 114, 40, 10, kField},
    {ControlKind::StaticText, DID_NONE, "Size X:", 128, 104, 30, 8, kLeftLabel},
    {ControlKind::EntryField, kSizeXId, "", 158, 102, 40, 10, kField},
    {ControlKind::StaticText, DID_NONE, "Size Y:", 200, 104, 30, 8, kLeftLabel},
    {ControlKind::EntryField, kSizeYId, "", 230, 102, 40, 10, kField},
    {ControlKind::StaticText, DID_NONE, "DOS 環境: (1023 バイトまで)", 6, 88, 200, 8, kLeftLabel},
    {ControlKind::PushButton, kExternalDosVId, "DOS/V", 240, 88, 50, 10, kCheck | WS_GROUP},
    {ControlKind::MultiLineEntry, kExternalDosSettingsId, "", 6, 28, 288, 58, kField},
    {ControlKind::PushButton, DID_OK, "~Ok", 6, 6, 50, 14, kFirstButton},
    {ControlKind::PushButton, DID_CANCEL, "~Cancel", 62, 6, 50, 14, kButton},
};

// The combo box keeps its list open from y 6 to 100, and the heading sits just above it at 102. As
// in the jump dialog, the table offers no buttons.
constexpr DialogControl kPipeShellControls[] = {
    {ControlKind::StaticText, DID_NONE, "コマンドラインリスト", 6, 102, 200, 8, kLeftLabel},
    {ControlKind::ComboBox, kPipeShellBoxId, "", 6, 6, 248, 94, kField | CBS_SIMPLE},
};

// Each entry names its control array twice, once for the pointer and once for std::size, and both
// must be the same array or the count will not fit the rows. Adding a control needs no change here
// unless the dialog has to grow. The positions are 0, 0 because DS_CENTER places the dialogs. A
// dialog left out of this list is not registered.
constexpr DialogTemplate kTemplates[] = {
    {kExternalDialogId, "TQE 外部機能割り当て", 0, 0, 300, 244, DS_CENTER, kExternalControls,
     std::size(kExternalControls)},
    {kPipeShellDialogId, "パイプシェル", 0, 0, 260, 114, DS_CENTER, kPipeShellControls,
     std::size(kPipeShellControls)},
    {kToolbarDialogId, "ツールバー割り当て", 0, 0, 240, 162, DS_CENTER, kToolbarControls,
     std::size(kToolbarControls)},
    {kKeyAssignDialogId, "キー割り当て", 0, 0, 260, 194, DS_CENTER, kKeyAssignmentControls,
     std::size(kKeyAssignmentControls)},
    {kSettingsDialogId, "諸設定", 0, 0, 212, 108, DS_CENTER, kSettingsControls, std::size(kSettingsControls)},
    {kFontDialogId, "使用可能フォント", 0, 0, 220, 152, DS_CENTER, kFontControls, std::size(kFontControls)},
    {kKanaKanjiDialogId, "かな漢字変換設定", 0, 0, 200, 186, DS_CENTER, kKanaKanjiControls,
     std::size(kKanaKanjiControls)},
    {kParametersDialogId, "TQE コマンドラインパラメ-ター", 0, 0, 240, 108, DS_CENTER,
     kParametersControls, std::size(kParametersControls)},
    {kSearchDialogId, "検索、置換", 0, 0, 300, 186, DS_CENTER, kSearchControls, std::size(kSearchControls)},
    {kJumpDialogId, "ジャンプ", 0, 0, 232, 122, DS_CENTER, kJumpControls, std::size(kJumpControls)},
    {kFunctionListDialogId, "関数一覧", 0, 0, 300, 162, DS_CENTER, kFunctionListControls,
     std::size(kFunctionListControls)},
    {kUndoDialogId, "アンドゥー", 0, 0, 260, 148, DS_CENTER, kUndoControls,
     std::size(kUndoControls)},
    {kProductInfoDialogId, "Product information", 0, 0, 176, 104, DS_CENTER, kProductInfoControls,
     std::size(kProductInfoControls)},
};

}  // namespace

// Returns a view of the constant list without copying it; the data lives as long as the program,
// so callers may keep the span.
std::span<const DialogTemplate> EditorDialogTemplates() { return kTemplates; }

void RegisterEditorDialogTemplates()
{
    // The first argument points at static data, so it stays valid after this call returns. The
    // count comes from the same list, and a template added there is registered without a change
    // here.
    PlatformRegisterDialogTemplates(EditorDialogTemplates().data(), EditorDialogTemplates().size());
}
