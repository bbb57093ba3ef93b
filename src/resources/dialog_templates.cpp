// The dialog templates: titles, sizes and controls in dialog units, origin
// bottom left.  Texts are UTF-8 here; the layer converts them once.
#include "resources/dialog_templates.h"

#include "platform/controls.h"
#include "platform/win.h"
#include "resources/dialog_ids.h"

namespace {

constexpr ULONG kLabel = WS_VISIBLE | DT_CENTER | DT_VCENTER;
constexpr ULONG kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT;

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

constexpr ULONG kField = WS_VISIBLE | WS_TABSTOP;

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

constexpr DialogControl kJumpControls[] = {
    {ControlKind::ComboBox, kJumpBoxId, "", 6, 6, 220, 110, kField | CBS_SIMPLE},
};

constexpr DialogControl kFunctionListControls[] = {
    {ControlKind::ListBox, kFunctionListId, "", 6, 6, 288, 150, kField | LS_HORZSCROLL},
};

constexpr DialogTemplate kTemplates[] = {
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

std::span<const DialogTemplate> EditorDialogTemplates() { return kTemplates; }

void RegisterEditorDialogTemplates()
{
    PlatformRegisterDialogTemplates(EditorDialogTemplates().data(), EditorDialogTemplates().size());
}
