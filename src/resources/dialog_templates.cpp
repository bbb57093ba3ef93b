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

constexpr DialogTemplate kTemplates[] = {
    {kProductInfoDialogId, "Product information", 0, 0, 176, 104, DS_CENTER, kProductInfoControls,
     std::size(kProductInfoControls)},
};

}  // namespace

std::span<const DialogTemplate> EditorDialogTemplates() { return kTemplates; }

void RegisterEditorDialogTemplates()
{
    PlatformRegisterDialogTemplates(EditorDialogTemplates().data(), EditorDialogTemplates().size());
}
