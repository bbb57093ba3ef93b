// The program's dialog templates, registered with the layer before the
// window system starts.
#pragma once

#include <span>

#include "platform/dialogs.h"

std::span<const DialogTemplate> EditorDialogTemplates();

// Registers them (module handle 0 names them).
void RegisterEditorDialogTemplates();
