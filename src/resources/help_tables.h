// The program's help tables: table 1000 binds the frame and the dialogs to
// their help subtables and extended-help panels.
#pragma once

#include "platform/help_manager.h"

inline constexpr ULONG kHelpTableId = 1000;

const HelpTables& EditorHelpTables();

// Registers them (module handle 0 names them).
void RegisterEditorHelpTables();
