// What the editor's dialog procedures share.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The system-menu item that copies a dialog's result list to the clipboard;
// the dialog procedure hears it as WM_SYSCOMMAND.
inline constexpr USHORT kCopyListItem = 4001;

// Leaves only Move and Close in the dialog's system menu.
void TrimSystemMenu(HWND dialog);

// Puts "クリップボードへ転写" (kCopyListItem) first in the dialog's system menu.
void AddCopyListItem(HWND dialog);

// Every item of the dialog's list (or combination) box `id`, whole.
std::vector<std::string> ListItemTexts(HWND dialog, ULONG id);
