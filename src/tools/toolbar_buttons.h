// The ten toolbar buttons: what each runs (an editor command, one of the
// editor's dialogs, or an external program) and the picture it shows.
#pragma once

#include <array>

#include "launcher/external_function.h"
#include "platform/types.h"

inline constexpr USHORT kButtonUnassigned = 0;
inline constexpr USHORT kButtonCommand = 2030;
inline constexpr USHORT kButtonExternal = 2031;
inline constexpr USHORT kButtonDialog = 2036;

inline constexpr int kToolbarButtonCount = 10;
inline constexpr USHORT kFirstToolbarItem = 2201;

struct ToolButton {
    USHORT kind = kButtonUnassigned;
    // The command for kButtonCommand, the dialog command for kButtonDialog,
    // the button's own item id while unassigned.
    USHORT number = 0;
    char* picture = nullptr;               // the picture file's name, a pool block
    ExternalFunction* external = nullptr;  // a pool block, its texts too
};

extern std::array<ToolButton, kToolbarButtonCount> g_toolButtons;

// The start values: every button unassigned but 1 (key assignment),
// 2 (search), 3 (undo) and 10 (toolbar assignment), which show pictures
// of their own.
void InitToolbarButtons();

// Runs the button of toolbar item `itemId` (2201 to 2210); anything else
// does nothing.
void RunButton(USHORT itemId);

// Releases the button's picture name and external function and clears it.
void ClearButton(ToolButton* button);

// A pool copy of `text` with its NUL; null for a null text or when the pool
// is out of room.
char* PoolText(const char* text, std::size_t length);
// Releases the record and its texts.
void ReleaseExternalFunction(ExternalFunction* function);
